#include "lang/resource_texts.h"

#include "support/inline_helper.h"

namespace {

// The extended form begins with its version 1 and this signature.
const unsigned int kExtendedVersion = 1;
const unsigned int kExtendedSignature = 0xFFFF;
// A name-or-number field that holds a resource number begins with this unit.
const unsigned int kNumberMark = 0xFFFF;
// DS_SETFONT: a font follows the caption.
const unsigned int kSetFontStyle = 0x40;

// The fixed fields before the item count, and those after it (x, y, cx, cy).
const int kClassicStyleFields = 8;    // style, extended style
const int kExtendedStyleFields = 16;  // version, signature, help id, extended style, style
const int kPlacementFields = 8;
// The fixed fields of an item before its id.
const int kClassicItemFields = 8 + 8;    // style, extended style, x, y, cx, cy
const int kExtendedItemFields = 12 + 8;  // help id, extended style, style, x, y, cx, cy
// The font's fields before its name: point size; and weight, italic and character set.
const int kClassicFontFields = 2;
const int kExtendedFontFields = 6;
// Items begin at multiples of 4 bytes from the template's start.
const int kItemAlignment = 4;

// Reads little-endian values within the bounds; a read past them marks the cursor damaged.
struct Cursor {
    const unsigned char* data;
    int size;
    int offset;
    bool damaged;
};

void Skip(Cursor& cursor, int bytes) {
    if (bytes < 0 || bytes > cursor.size - cursor.offset) {
        cursor.damaged = true;
        cursor.offset = cursor.size;
        return;
    }
    cursor.offset += bytes;
}

unsigned int ReadWord(Cursor& cursor) {
    int at = cursor.offset;
    Skip(cursor, 2);
    if (cursor.damaged) {
        return 0;
    }
    return cursor.data[at] | (cursor.data[at + 1] << 8);
}

INLINE_HELPER unsigned int ReadDword(Cursor& cursor) {
    unsigned int low = ReadWord(cursor);
    return low | (ReadWord(cursor) << 16);
}

void Align(Cursor& cursor) {
    int misalignment = cursor.offset % kItemAlignment;
    if (misalignment != 0) {
        Skip(cursor, kItemAlignment - misalignment);
    }
}

// A NUL-terminated text of units.
INLINE_HELPER ResourceText ReadText(Cursor& cursor) {
    ResourceText text = {cursor.data + cursor.offset, 0};
    while (ReadWord(cursor) != 0) {  // 0 too past the end, which marks the cursor damaged
        ++text.length;
    }
    return text;
}

// An empty field, a resource number, or a text.
ResourceText ReadNameOrNumber(Cursor& cursor) {
    Cursor peek = cursor;
    unsigned int first = ReadWord(peek);
    if (first == kNumberMark) {
        Skip(cursor, 4);
        ResourceText number = {nullptr, 0};
        return number;
    }
    return ReadText(cursor);
}

Cursor CursorOf(const DialogTemplateReader& reader) {
    Cursor cursor = {reader.data, reader.size, reader.offset, false};
    return cursor;
}

}  // namespace

bool FindBlockString(const void* block, int size, int index, ResourceText& text) {
    Cursor cursor = {static_cast<const unsigned char*>(block), size, 0, false};
    for (int i = 0; i < kStringsPerBlock && !cursor.damaged; ++i) {
        int length = static_cast<int>(ReadWord(cursor));
        text.units = cursor.data + cursor.offset;
        text.length = length;
        Skip(cursor, 2 * length);
        if (i == index) {
            return !cursor.damaged;
        }
    }
    return false;
}

bool OpenDialogTemplate(const void* data, int size, DialogTemplateReader& reader,
                        ResourceText& caption) {
    Cursor cursor = {static_cast<const unsigned char*>(data), size, 0, false};
    Cursor peek = cursor;
    unsigned int version = ReadWord(peek);
    reader.extended = version == kExtendedVersion && ReadWord(peek) == kExtendedSignature;
    unsigned int style;
    if (reader.extended) {
        Skip(cursor, kExtendedStyleFields - 4);
        style = ReadDword(cursor);
    } else {
        style = ReadDword(cursor);
        Skip(cursor, kClassicStyleFields - 4);
    }
    int items = static_cast<int>(ReadWord(cursor));
    Skip(cursor, kPlacementFields);
    ReadNameOrNumber(cursor);  // menu
    ReadNameOrNumber(cursor);  // window class
    caption = ReadNameOrNumber(cursor);
    if ((style & kSetFontStyle) != 0) {
        Skip(cursor, reader.extended ? kExtendedFontFields : kClassicFontFields);
        ReadText(cursor);
    }
    reader.data = cursor.data;
    reader.size = size;
    reader.offset = cursor.offset;
    reader.itemsLeft = cursor.damaged ? -1 : items;
    return !cursor.damaged;
}

bool ReadDialogItem(DialogTemplateReader& reader, DialogItem& item) {
    if (reader.itemsLeft <= 0) {
        return false;
    }
    Cursor cursor = CursorOf(reader);
    Align(cursor);
    if (reader.extended) {
        Skip(cursor, kExtendedItemFields);
        item.id = ReadDword(cursor);
    } else {
        Skip(cursor, kClassicItemFields);
        item.id = ReadWord(cursor);
    }
    ReadNameOrNumber(cursor);  // window class
    item.text = ReadNameOrNumber(cursor);
    int creationData = static_cast<int>(ReadWord(cursor));
    Skip(cursor, creationData);
    if (cursor.damaged) {
        reader.itemsLeft = -1;
        return false;
    }
    reader.offset = cursor.offset;
    --reader.itemsLeft;
    return true;
}
