/*
 * Tests the language table end to end. It covers the CRC-32 behind translation keys, the keys of
 * the program's own texts and how entry lines of a messages section are read. It also covers
 * lookup that copies the source when no entry matches, cuts at character boundaries, the
 * section-marker search and growth of the Array helper. Section fills a table by copying into the
 * buffer AllocateSection gives, then calling TakeSection with the copied length. Lookup reads the
 * result back from a destination of an exact size.
 */
#include "lang/crc32.h"
#include "lang/int_array.h"
#include "lang/language_table.h"
#include "code_page.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

// Built-in texts as code page 936 delivers them.
const char kUninstallDone[] = "\xd0\xb6\xd4\xd8\xd2\xd1\xcd\xea\xb3\xc9";  // message 5105
const char kDeleteByHand[] =
    "\xc4\xe3\xd3\xa6\xb8\xc3\xca\xd6\xb6\xaf\xc9\xbe\xb3\xfd %s";  // message 5106
const char kListNotOpened[] =
    "\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xc1\xd0\xb1\xed\xce\xc4\xbc\xfe %s";  // message 5108
const char kFinish[] = "\xcd\xea\xb3\xc9";                                  // "完成"
const char kCancel[] = "\xc8\xa1\xcf\xfb";                                  // "取消"

// A section as Load would have read it, starting at its marker.
class Section : public LanguageTable {
  public:
    // Bytes beyond kSectionSize are dropped, so the memcpy stays inside the buffer AllocateSection
    // handed out; every test starts its bytes at the marker line.
    explicit Section(const std::string& bytes) {
        char* buffer = AllocateSection();
        size_t length = bytes.size() < kSectionSize ? bytes.size() : kSectionSize;
        memcpy(buffer, bytes.data(), length);
        TakeSection(static_cast<int>(length));
    }

    // The result in a heap buffer of exactly size bytes, so that a write past it is caught.
    std::string Lookup(const char* source, const char* context = nullptr,
                       TranslationKind kind = TranslationKind::Message, int size = 512) const {
        // The buffer is filled with 'X' rather than zeros, so the result only ends where Translate
        // wrote a NUL. An unterminated result would make the std::string constructor read past the
        // vector, where the sanitizer reports it.
        std::vector<char> destination(size, 'X');
        Translate(source, destination.data(), size, context, kind);
        return std::string(destination.data());
    }
};

std::string Key(TranslationKind kind, const char* context, const char* source) {
    char key[kKeySize];
    MakeTranslationKey(key, kind, context, source);
    return key;
}

const std::string kMarkerLine = "***messages***\r\n";

// Crc32 takes and returns the running register without the final inversion, so callers start at
// 0xFFFFFFFF and invert. With that, "123456789" gives the well-known check value and empty input
// gives 0. Feeding the register of "1234" into "56789" gives the same as the whole string.
TEST(Crc32Test, MatchesTheChecksumOfZipAndChainsPieces) {
    EXPECT_EQ(0xCBF43926u, ~Crc32(0xFFFFFFFFu, "123456789", 9));
    EXPECT_EQ(0u, ~Crc32(0xFFFFFFFFu, "", 0));
    unsigned int chained = Crc32(Crc32(0xFFFFFFFFu, "1234", 4), "56789", 5);
    EXPECT_EQ(0xCBF43926u, ~chained);
}

// These keys are the ones the example section below carries, so changing how keys are computed
// breaks both tests. The cases include a null context, an empty source and a context equal to the
// source.
TEST(TranslationKeyTest, KeysOfTheProgramsTexts) {
    struct Case {
        const char* name;
        TranslationKind kind;
        const char* context;
        const char* source;
        const char* key;
    };
    const Case cases[] = {
        {"message 5105", TranslationKind::Message, nullptr, kUninstallDone, "9432898b"},
        {"message 5106", TranslationKind::Message, nullptr, kDeleteByHand, "3b590d53"},
        {"message 5108", TranslationKind::Message, nullptr, kListNotOpened, "c2989d97"},
        {"finish button", TranslationKind::DialogText, "DONEDLG", kFinish, "31e0ff52"},
        {"cancel button", TranslationKind::DialogText, "CONTEXTITEMS", kCancel, "e08794f9"},
        {"size entry", TranslationKind::DialogText, "SETUPDLG", "", "9b889d24"},
        {"direction entry", TranslationKind::DialogText, "LTR", "LTR", "50a17ae8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.key, Key(c.kind, c.context, c.source));
    }
}

// The line starting with ';' matches no key. Inside the quotes, \n and \" are decoded, so the
// second entry puts line breaks around %s.
TEST(LanguageTableTest, ExampleFileGivesItsTranslations) {
    Section section(kMarkerLine +
                    "; key=\"translated text\"\r\n"
                    "9432898b=\"Uninstall complete\"\r\n"
                    "3b590d53=\"You should delete\\n%s\\nby hand.\"\r\n"
                    "c2989d97=\"Cannot open the list file \\\"%s\\\".\"\r\n"
                    "31e0ff52=\"&Finish\"\r\n"
                    "e08794f9=\"Cancel\"\r\n"
                    "9b889d24=\"115*100\"\r\n");
    EXPECT_EQ("Uninstall complete", section.Lookup(kUninstallDone));
    EXPECT_EQ("You should delete\n%s\nby hand.", section.Lookup(kDeleteByHand));
    EXPECT_EQ("Cannot open the list file \"%s\".", section.Lookup(kListNotOpened));
    EXPECT_EQ("&Finish", section.Lookup(kFinish, "DONEDLG", TranslationKind::DialogText));
    EXPECT_EQ("Cancel", section.Lookup(kCancel, "CONTEXTITEMS", TranslationKind::DialogText));
    EXPECT_EQ("115*100", section.Lookup("", "SETUPDLG", TranslationKind::DialogText, 1024));
    // The same text under another kind or context is another key.
    EXPECT_EQ(kFinish, section.Lookup(kFinish, "SETUPDLG", TranslationKind::DialogText));
    EXPECT_EQ(kFinish, section.Lookup(kFinish));
}

// On a system of another code page the text shown untranslated is not the one the key is
// computed from: the key comes from the key text, the text without an entry is the one shown.
TEST(LanguageTableTest, KeyFromTheKeyTextShownTextWithoutAnEntry) {
    Section section(kMarkerLine + "9432898b=\"Uninstall complete\"\r\n");
    struct Case {
        const char* name;
        const char* keyText;
        const char* shown;
        const char* expected;
    };
    const Case cases[] = {
        {"entry of the key text", kUninstallDone, "?????", "Uninstall complete"},
        {"no entry: the shown text", kFinish, "??", "??"},
        {"an entry of the shown text is not taken", "?????", kUninstallDone, kUninstallDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        strcpy(buffer, c.shown);
        // This overload takes the key text and the shown text separately. The buffer is both the
        // shown text and the destination, so a text without an entry must come back in place
        // unchanged.
        section.Translate(c.keyText, buffer, buffer, sizeof(buffer), nullptr,
                          TranslationKind::Message);
        EXPECT_STREQ(c.expected, buffer);
    }
}

TEST(LanguageTableTest, EntryLines) {
    const std::string key = Key(TranslationKind::Message, nullptr, "text");
    struct Case {
        const char* name;
        std::string lines;
        std::string expected;
    };
    std::string upper = key;
    for (char& c : upper) {
        c = static_cast<char>(toupper(c));
    }
    const Case cases[] = {
        {"plain", key + "=\"Done\"\r\n", "Done"},
        {"escaped quote", key + "=\"a \\\"b\\\" c\"\r\n", "a \"b\" c"},
        {"plain quotes inside", key + "=\"a \"b\" c\"\n", "a \"b\" c"},
        {"escapes", key + "=\"1\\n2\\r3\\t4\\\\5\\x\"\n", "1\n2\r3\t4\\5\\x"},
        {"bytes after the closing quote", key + "=\"kept\" dropped\n", "kept"},
        {"quote after the closing quote", key + "=\"text\" then \"more\n", "text\" then "},
        {"unclosed quote keeps the line break", key + "=\"open\r\nnext line\n", "open\f"},
        {"no = and quote", key + "xxLetters\n", "Letters\f"},
        {"empty lines around", "\n\n\r\n" + key + "=\"x\"\n\n\n", "x"},
        {"form feed ends a line", "note\f" + key + "=\"ff\"\f", "ff"},
        {"uppercase key", upper + "=\"never\"\n", "text"},
        {"key on the marker line", "", "text"},
        {"last line", key + "=\"end\"", "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker-line case needs its entry on the marker's own line, so it builds its bytes
        // here instead of prefixing kMarkerLine.
        std::string bytes = std::string(c.name) == "key on the marker line"
                                ? "***messages*** " + key + "=\"no\"\n"
                                : kMarkerLine + c.lines;
        EXPECT_EQ(c.expected, Section(bytes).Lookup("text"));
    }
}

// An unclosed value on the section's last line is cut to kLastLineEntryLimit bytes. The same 300
// bytes with a closing quote and a line end come back whole.
TEST(LanguageTableTest, EntryOnTheLastLineGivesAtMost255Bytes) {
    const std::string key = Key(TranslationKind::Message, nullptr, "long");
    Section section(kMarkerLine + key + "=\"" + std::string(300, 'a'));
    EXPECT_EQ(std::string(kLastLineEntryLimit, 'a'), section.Lookup("long"));
    Section closed(kMarkerLine + key + "=\"" + std::string(300, 'a') + "\"\n");
    EXPECT_EQ(std::string(300, 'a'), closed.Lookup("long"));
}

// The key line is last and is cut after "=", after the opening quote, or one byte into the value.
// Each case must give just the bytes present without reading past the section.
TEST(LanguageTableTest, ShortLastLineNeverReadsPastTheSection) {
    const std::string key = Key(TranslationKind::Message, nullptr, "short");
    for (const std::string& tail : {std::string("="), std::string("=\""), std::string("=\"a")}) {
        SCOPED_TRACE("line " + key + tail);
        std::string expected = tail.size() > 2 ? tail.substr(2) : "";
        EXPECT_EQ(expected, Section(kMarkerLine + "x\n" + key + tail).Lookup("short"));
    }
}

// The NUL ends the section, so the entry after it is never found and its source comes back
// untranslated.
TEST(LanguageTableTest, NulEndsTheSection) {
    const std::string before = Key(TranslationKind::Message, nullptr, "before");
    const std::string after = Key(TranslationKind::Message, nullptr, "after");
    Section section(kMarkerLine + before + "=\"yes\"\n" + std::string(1, '\0') + "\n" + after +
                    "=\"no\"\n");
    EXPECT_EQ("yes", section.Lookup("before"));
    EXPECT_EQ("after", section.Lookup("after"));
}

// Three thousand entries make the table grow many times. ASSERT_EQ stops at the first miss, and a
// text past the range must still fall back to its source.
TEST(LanguageTableTest, ManyEntriesAreAllFound) {
    std::string bytes = kMarkerLine;
    for (int i = 0; i < 3000; ++i) {
        std::string source = "text " + std::to_string(i);
        bytes += Key(TranslationKind::DialogText, "DLG", source.c_str()) + "=\"t" +
                 std::to_string(i) + "\"\r\n";
    }
    Section section(bytes);
    for (int i = 0; i < 3000; ++i) {
        std::string source = "text " + std::to_string(i);
        ASSERT_EQ("t" + std::to_string(i),
                  section.Lookup(source.c_str(), "DLG", TranslationKind::DialogText));
    }
    EXPECT_EQ("text 3000", section.Lookup("text 3000", "DLG", TranslationKind::DialogText));
}

// A table that never took a section copies the source, even onto itself, and cuts it to size - 1
// bytes plus a terminator: "longer than six" into 6 bytes gives "longe".
TEST(LanguageTableTest, WithoutSectionSourceIsCopied) {
    LanguageTable empty;
    char buffer[16] = "same buffer";
    empty.Translate(buffer, buffer, sizeof(buffer), nullptr, TranslationKind::Message);
    EXPECT_STREQ("same buffer", buffer);
    char small[6];
    empty.Translate("longer than six", small, sizeof(small), nullptr, TranslationKind::Message);
    EXPECT_STREQ("longe", small);
}

class DoubleByteTest : public testing::Test {
  protected:
    void SetUp() override { UseDoubleByteCodePage(true); }
    void TearDown() override { UseDoubleByteCodePage(false); }
};

// The text is "A" and 400 two-byte characters, 801 bytes in all. A 513-byte destination leaves
// room for 512 bytes, but byte 512 would be the first half of a character, so the result stops at
// 511. A 3-byte destination fits only "A".
TEST_F(DoubleByteTest, LongEntryIsCutAtACharacterBoundary) {
    const std::string key = Key(TranslationKind::Message, nullptr, "cut");
    std::string chinese;
    for (int i = 0; i < 400; ++i) {
        chinese += kFinish;
    }
    Section section(kMarkerLine + key + "=\"A" + chinese + "\"\n");
    struct Case {
        int size;
        size_t expectedLength;
    };
    // "A" and then two-byte characters: an even cut would split one.
    const Case cases[] = {{512, 511}, {513, 511}, {1024, 1023}, {2, 1}, {3, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("destination of " + std::to_string(c.size) + " bytes");
        std::string result = section.Lookup("cut", nullptr, TranslationKind::Message, c.size);
        EXPECT_EQ(c.expectedLength, result.size());
        EXPECT_EQ(("A" + chinese).substr(0, c.expectedLength), result);
    }
}

TEST_F(DoubleByteTest, TrailByteBackslashStartsNoEscape) {
    const std::string key = Key(TranslationKind::Message, nullptr, "dbcs");
    // 0x95 0x5C is one character whose second byte is a backslash.
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"before the closing quote", "\x95\x5c\"", "\x95\x5c"},
        {"before n", "\x95\x5cn", "\x95\x5cn"},
        {"escape after it", "\x95\x5c\\n", "\x95\x5c\n"},
        {"lead byte before the closing quote", "a\x95", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A closing quote is appended unless the text already ends in one. In the last case the
        // lead byte right before the closing quote is not kept, giving "a".
        std::string line = key + "=\"" + c.text + (c.text.back() == '"' ? "" : "\"");
        EXPECT_EQ(c.expected, Section(kMarkerLine + line + "\r\n").Lookup("dbcs"));
    }
}

// The marker is matched as "***messages**" with three more bytes required inside the block, and
// the result is its offset or -1. A header line before the marker gives 4, extra leading asterisks
// move the match to 2, and case matters.
TEST(SectionMarkerTest, NeedsThreeBytesAfterTheMarkerInTheBlock) {
    struct Case {
        const char* name;
        std::string block;
        int expected;
    };
    const Case cases[] = {
        {"header line", "ab\r\n***messages***\r\n", 4},
        {"exactly three bytes after", "***messages**abc", 0},
        {"two bytes after", "x***messages**ab", -1},
        {"more asterisks before", "*****messages***\r\n", 2},
        {"uppercase", "***MESSAGES***\r\n", -1},
        {"too short", "***messages**", -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, FindSectionMarker(c.block.data(), static_cast<int>(c.block.size())));
    }
}

// Each growth adds a quarter of the capacity plus 32: 0 to 32, then 32 + 8 + 32 = 72, then 72 + 18
// + 32 = 122, and so on up to 359. Extend on an empty array sets exactly the capacity asked for.
TEST(ArrayTest, GrowsByAQuarterAndThirtyTwo) {
    Array<int> array;
    std::vector<int> capacities;
    for (int i = 0; i < 300; ++i) {
        array.Append(i);
        if (capacities.empty() || capacities.back() != array.Capacity) {
            capacities.push_back(array.Capacity);
        }
    }
    EXPECT_EQ((std::vector<int>{32, 72, 122, 184, 262, 359}), capacities);
    EXPECT_EQ(300, array.Count);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(i, array.Items[i]);
    }
    Array<int> extended;
    extended.Extend(100);
    EXPECT_EQ(100, extended.Capacity);
}

// Extend must end the process when the storage cannot grow. If it returned, the block would run to
// its end and the death test would fail.
TEST(ArrayTest, StorageThatCannotGrowEndsTheRunWithTheMemoryError) {
    Array<int> array;
    array.Append(1);
    EXPECT_DEATH(
        {
            array.Extend(INT_MAX);
            fprintf(stderr, "no memory error raised");
        },
        "");
}

}  // namespace
