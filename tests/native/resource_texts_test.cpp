// Texts read from resource data as a resource compiler lays it out: string table
// blocks, and dialog templates of both forms, whole and cut short.
#include "lang/resource_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Resource data written field by field, little-endian.
class Data {
  public:
    // The low byte goes first, so values are written little-endian whatever the host's byte order.
    Data& Word(unsigned int value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
        return *this;
    }
    Data& Dword(unsigned int value) { return Word(value & 0xFFFF).Word(value >> 16); }
    Data& Words(int count) {
        for (int i = 0; i < count; ++i) {
            Word(0);
        }
        return *this;
    }
    // A NUL-terminated text.
    Data& Text(const std::u16string& text) {
        for (char16_t unit : text) {
            Word(unit);
        }
        return Word(0);
    }
    // A name-or-number field that holds a number.
    Data& Number(unsigned int number) { return Word(0xFFFF).Word(number); }
    // Pads with zeros to a four-byte boundary, since each item of a dialog template starts on one.
    Data& Align() {
        while (bytes.size() % 4 != 0) {
            bytes.push_back('\0');
        }
        return *this;
    }

    std::string bytes;
};

// The reader's units are raw little-endian bytes and its length counts UTF-16 units, so unit i is
// built from bytes 2i and 2i+1.
std::u16string TextOf(const ResourceText& text) {
    std::u16string units;
    for (int i = 0; i < text.length; ++i) {
        units += static_cast<char16_t>(text.units[2 * i] | (text.units[2 * i + 1] << 8));
    }
    return units;
}

const unsigned int kSetFont = 0x40;  // DS_SETFONT
const unsigned int kButtonClass = 0x80;
const unsigned int kStaticClass = 0x82;
const unsigned int kNoId = 0xFFFF;

struct Item {
    unsigned int id;
    bool classIsName;   // "RICHEDIT" instead of a class number
    bool textIsNumber;  // an icon's resource number instead of a text
    std::u16string text;
    int creationData;  // bytes
};

// The items cover a text title, a class given by name with six bytes of creation data and no id, a
// title given as a resource number, and a two-byte id.
const Item kItems[] = {
    {1, false, false, u"确定", 0},
    {kNoId, true, false, u"", 6},
    {5, false, true, u"", 0},
    {0x1234, false, false, u"Vexlor 关联文件(&A)", 0},
};

// A template of either form with the items above.
std::string Template(bool extended, bool withFont) {
    // The classic form starts with style and extended style. The extended form starts with version
    // 1, the 0xFFFF signature, help id, extended style and style. Both then hold the item count,
    // four position and size words, menu, class and caption. A font size and face follow only when
    // the style has DS_SETFONT, with the extended form adding weight, italic and character set
    // between them.
    Data data;
    unsigned int style = withFont ? kSetFont : 0;
    if (extended) {
        data.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(style);
    } else {
        data.Dword(style).Dword(0);
    }
    data.Word(sizeof(kItems) / sizeof(kItems[0])).Words(4);
    data.Word(0).Text(u"").Text(u"Vexlor 安装");  // no menu, the dialog class, the caption
    if (withFont) {
        data.Word(9);
        if (extended) {
            data.Word(400).Word(0);  // weight, italic and character set
        }
        data.Text(u"宋体");
    }
    for (const Item& item : kItems) {
        data.Align();
        // Extended items hold help id, extended style and style as dwords, four position words and
        // a dword id. Classic items hold style, extended style, the four words and a word id. An
        // item without an id is therefore 0xFFFF or 0xFFFFFFFF.
        if (extended) {
            data.Dword(0).Dword(0).Dword(0).Words(4).Dword(item.id == kNoId ? 0xFFFFFFFF : item.id);
        } else {
            data.Dword(0).Dword(0).Words(4).Word(item.id);
        }
        if (item.classIsName) {
            data.Text(u"RICHEDIT");
        } else {
            data.Number(item.id == 5 ? kStaticClass : kButtonClass);
        }
        if (item.textIsNumber) {
            data.Number(7);
        } else {
            data.Text(item.text);
        }
        // A count of creation-data bytes, then those bytes. The reader must step over the six
        // bytes of the named-class item to reach the next one.
        data.Word(item.creationData);
        for (int i = 0; i < item.creationData; ++i) {
            data.bytes.push_back('c');
        }
    }
    return data.bytes;
}

struct FormCase {
    const char* name;
    bool extended;
    bool withFont;
};

const FormCase kForms[] = {
    {"classic with a font", false, true},
    {"classic without a font", false, false},
    {"extended with a font", true, true},
    {"extended without a font", true, false},
};

// An item whose title is a resource number comes back with null units. After the last item,
// reading fails with no items left.
TEST(DialogTemplateTest, CaptionAndItemTextsInOrder) {
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.name);
        std::string bytes = Template(form.extended, form.withFont);
        DialogTemplateReader reader;
        ResourceText caption;
        ASSERT_TRUE(
            OpenDialogTemplate(bytes.data(), static_cast<int>(bytes.size()), reader, caption));
        EXPECT_EQ(form.extended, reader.extended);
        EXPECT_EQ(u"Vexlor 安装", TextOf(caption));
        const unsigned int noId = form.extended ? 0xFFFFFFFF : 0xFFFF;
        const struct {
            unsigned int id;
            bool isText;
            std::u16string text;
        } expected[] = {
            {1, true, u"确定"},
            {noId, true, u""},
            {5, false, u""},
            {0x1234, true, u"Vexlor 关联文件(&A)"},
        };
        for (const auto& want : expected) {
            DialogItem item;
            ASSERT_TRUE(ReadDialogItem(reader, item));
            EXPECT_EQ(want.id, item.id);
            EXPECT_EQ(want.isText, item.text.units != nullptr);
            EXPECT_EQ(want.text, TextOf(item.text));
        }
        DialogItem after;
        EXPECT_FALSE(ReadDialogItem(reader, after));
        EXPECT_EQ(0, reader.itemsLeft);
    }
}

// Every cut of a template, as a damaged language library may hold it, is found damaged
// without a byte read past the data (the sanitizer sees each byte in its own allocation).
TEST(DialogTemplateTest, EveryCutIsFoundDamaged) {
    // Each prefix goes into its own vector of exactly its size, so any read past the cut lands
    // outside an allocation. The cut counts as found when opening fails or when reading stops with
    // items still left.
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.name);
        std::string whole = Template(form.extended, form.withFont);
        for (size_t size = 0; size < whole.size(); ++size) {
            SCOPED_TRACE(size);
            std::vector<unsigned char> cut(whole.begin(), whole.begin() + size);
            DialogTemplateReader reader;
            ResourceText caption;
            bool complete = OpenDialogTemplate(cut.data(), static_cast<int>(size), reader, caption);
            DialogItem item;
            while (complete && ReadDialogItem(reader, item)) {
            }
            EXPECT_FALSE(complete && reader.itemsLeft == 0);
        }
    }
}

// Each string is a word count followed by that many units with no terminator, so an empty string
// is a single zero word.
std::string StringBlock(const std::vector<std::u16string>& strings) {
    Data data;
    for (const std::u16string& text : strings) {
        data.Word(static_cast<unsigned int>(text.size()));
        for (char16_t unit : text) {
            data.Word(unit);
        }
    }
    return data.bytes;
}

TEST(StringBlockTest, CountedStringsByIndex) {
    std::vector<std::u16string> strings(kStringsPerBlock);
    strings[5] = u"Vexlor 压缩文件管理器";
    strings[6] = u"中文帮助";
    strings[15] = u"last";
    std::string block = StringBlock(strings);
    for (int index = 0; index < kStringsPerBlock; ++index) {
        SCOPED_TRACE(index);
        ResourceText text;
        ASSERT_TRUE(FindBlockString(block.data(), static_cast<int>(block.size()), index, text));
        EXPECT_EQ(strings[index], TextOf(text));
    }
    ResourceText text;
    EXPECT_FALSE(FindBlockString(block.data(), static_cast<int>(block.size()), 16, text));
    // Cut inside string 6: it and the ones after it are not found.
    size_t firstSix = StringBlock({strings.begin(), strings.begin() + 6}).size();
    std::vector<unsigned char> cut(block.begin(), block.begin() + firstSix + 2 + 4);
    for (int index = 0; index < kStringsPerBlock; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(index < 6,
                  FindBlockString(cut.data(), static_cast<int>(cut.size()), index, text));
    }
}

}  // namespace
