// Texts inside resources as they are stored: the counted UTF-16 strings of a
// string table block and the caption and item texts of a dialog template, in
// its classic and its extended form. Plain byte processing without Windows, so
// that a damaged template from a language library is read within its bounds.
#ifndef VEXLOR_LANG_RESOURCE_TEXTS_H
#define VEXLOR_LANG_RESOURCE_TEXTS_H

// A UTF-16 text inside resource data: length little-endian 16-bit units.
struct ResourceText {
    const unsigned char* units;  // null when the place holds a resource number, not a text
    int length;
};

// A string table resource holds the strings of 16 consecutive ids.
const int kStringsPerBlock = 16;

// String index (0 to 15) of a string table block of size bytes; false when the
// block ends before it.
bool FindBlockString(const void* block, int size, int index, ResourceText& text);

// A walk over the items of a dialog template.
struct DialogTemplateReader {
    const unsigned char* data;
    int size;
    int offset;     // of the next item, before its alignment
    int itemsLeft;  // -1 once an item turned out damaged
    bool extended;  // the extended form, whose control ids have 32 bits
};

struct DialogItem {
    unsigned int id;  // 16 bits in the classic form
    ResourceText text;
};

// Reads the template's header and its caption; false when the bytes are no
// dialog template of either form.
bool OpenDialogTemplate(const void* data, int size, DialogTemplateReader& reader,
                        ResourceText& caption);
// The next item, in the order the dialog creates its controls; false after the
// last one, or at a damaged one (itemsLeft is then -1).
bool ReadDialogItem(DialogTemplateReader& reader, DialogItem& item);

#endif
