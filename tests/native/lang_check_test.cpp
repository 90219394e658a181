// The translator's check on small language files: each fault named on its line,
// in the words the translator reads.
#include "tools/lang_template/language_file_check.h"
#include "code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Built-in texts as code page 936 delivers them, with the keys the program computes.
const char kUninstallDone[] = "\xd0\xb6\xd4\xd8\xd2\xd1\xcd\xea\xb3\xc9";  // 9432898b
// Both texts end in " %s". The cases for 5106 and 5108 below expect a translation of such a text
// to hold "%s" exactly once, and any other "%" only as "%%".
const char kDeleteByHand[] =
    "\xc4\xe3\xd3\xa6\xb8\xc3\xca\xd6\xb6\xaf\xc9\xbe\xb3\xfd %s";  // 3b590d53
const char kListNotOpened[] =
    "\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xc1\xd0\xb1\xed\xce\xc4\xbc\xfe %s";  // c2989d97
const char kFinish[] = "\xcd\xea\xb3\xc9";                                  // 31e0ff52
const char kCancel[] = "\xc8\xa1\xcf\xfb";                                  // e08794f9

// Shown as they are on a system of code page 936.
const std::vector<ProgramText> kTexts = {
    {TextRole::Message, TranslationKind::Message, "", kUninstallDone, "message 5105",
     kUninstallDone},
    {TextRole::MessageWithPath, TranslationKind::Message, "", kDeleteByHand, "message 5106",
     kDeleteByHand},
    {TextRole::MessageWithPath, TranslationKind::Message, "", kListNotOpened, "message 5108",
     kListNotOpened},
    {TextRole::DialogText, TranslationKind::DialogText, "DONEDLG", kFinish, "DONEDLG control 1",
     kFinish},
    {TextRole::DialogText, TranslationKind::DialogText, "CONTEXTITEMS", kCancel,
     "CONTEXTITEMS control 2", kCancel},
    {TextRole::SizeEntry, TranslationKind::DialogText, "SETUPDLG", "", "SETUPDLG size", ""},
    {TextRole::Direction, TranslationKind::DialogText, "LTR", "LTR", "direction", "LTR"},
};

// Code page 936 in its shape: the euro sign 0x80 alone, lead bytes 0x81 to 0xFE, second bytes
// 0x40 to 0xFE but 0x7F; 0xFF is nothing.
CodePageCharacters ChineseCharacters() {
    CodePageCharacters characters;
    characters.codePage = 936;
    // pairs is indexed lead * 256 + second, so it needs all 65536 entries. Only the rows of the
    // lead bytes 0x81 to 0xFE are filled in below; every other entry stays false.
    characters.pairs.assign(256 * 256, false);
    // The loop starts at 1, so byte 0 is never marked a character here.
    for (int c = 1; c <= 0x80; ++c) {
        characters.single[c] = true;
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        characters.lead[lead] = true;
        for (int second = 0x40; second <= 0xFE; ++second) {
            // For example, lead 0x81 with second 0x7F is entry 129 * 256 + 127 = 33151, which is
            // set to false. A second byte of 0xFF, or one below 0x40 such as the space in "\xb0
            // cel", is never set. The case "lead byte without its second byte" rests on this.
            characters.pairs[lead * 256 + second] = second != 0x7F;
        }
    }
    return characters;
}

// Code page 1252: every byte a character but 0x81, 0x8D, 0x8F, 0x90 and 0x9D.
CodePageCharacters WesternCharacters() {
    CodePageCharacters characters;
    characters.codePage = 1252;
    // Unlike the 936 table, the loop reaches 0xFF, so that byte is a character here. No lead bytes
    // or pairs are set, so every byte stands alone.
    for (int c = 1; c <= 0xFF; ++c) {
        characters.single[c] = c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
    }
    return characters;
}

// Both tables are built once, before any test runs, and every case only reads them.
const CodePageCharacters kChinese = ChineseCharacters();
const CodePageCharacters kWestern = WesternCharacters();

// Lines 1 to 9 of a file without faults; a case replaces one or adds line 10.
const std::vector<std::string> kGoodLines = {
    "English",
    "***messages***",
    "9432898b=\"Uninstall complete\"",
    "3b590d53=\"You should delete\\n%s\\nby hand.\"",
    "c2989d97=\"Cannot open the list file \\\"%s\\\".\"",
    "31e0ff52=\"&Finish\"",
    "e08794f9=\"Cancel\"",
    "9b889d24=\"115*100\"",
    "50a17ae8=\"LTR\"",
};

// This is the words expected for any line that is neither an entry nor a comment. It is used by
// the "no \"=\"" case and by the line counting test.
const char kNotEntry[] =
    "neither an entry nor a comment: an entry is a key, \"=\" and its text in double quotes; a "
    "comment begins with \";\"";

struct Case {
    const char* name;
    int line;  // the line the text replaces; 10 adds it
    std::string text;
    std::vector<Finding> expected;
    // When this is false, only the "\r\n" after the last line is left out. This is how the
    // last-line cases build a file that ends without a line break.
    bool lineBreakAtEnd = true;
};

std::string FileWith(const Case& c) {
    std::vector<std::string> lines = kGoodLines;
    if (c.line <= static_cast<int>(lines.size())) {
        lines[c.line - 1] = c.text;
    } else {
        lines.push_back(c.text);
    }
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        if (i + 1 < lines.size() || c.lineBreakAtEnd) {
            bytes += "\r\n";
        }
    }
    return bytes;
}

std::string Describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings) {
        text += std::to_string(finding.line) + ": " + finding.text + "\n";
    }
    return text;
}

// SetUp marks 0x81 to 0xFE as lead bytes before each test, as 936 does. TearDown clears them
// again, so the tests outside this fixture, which set no table, do not inherit it.
class LanguageFileCheckTest : public testing::Test {
  protected:
    void SetUp() override { UseDoubleByteCodePage(true); }
    void TearDown() override { UseDoubleByteCodePage(false); }
};

TEST_F(LanguageFileCheckTest, NamesEachFaultOnItsLine) {
    const Case cases[] = {
        {"a file without faults", 10, "; a comment, then a blank line", {}},
        {"blank line", 10, "  \t", {}},
        {"no \"=\"", 10, "9432898b \"Uninstall complete\"", {{10, kNotEntry}}},
        {"short key",
         10,
         "9432898=\"Uninstall complete\"",
         {{10, "the key \"9432898\" is not eight hexadecimal digits"}}},
        {"key of other letters",
         10,
         "9432898g=\"Uninstall complete\"",
         {{10, "the key \"9432898g\" is not eight hexadecimal digits"}}},
        {"key in capitals",
         10,
         "9432898B=\"Uninstall complete\"",
         {{10,
           "the key \"9432898B\" has capital letters: the program matches only lowercase "
           "keys"}}},
        {"no opening quote",
         3,
         "9432898b=Uninstall complete",
         {{3, "the text after \"=\" must begin with a double quote"},
          {0,
           "no translation of message 5105: \"\xd0\xb6\xd4\xd8\xd2\xd1\xcd\xea\xb3\xc9\" (key "
           "9432898b)"}}},
        {"unclosed quote",
         3,
         "9432898b=\"Uninstall complete",
         {{3, "the text has no closing double quote"}}},
        {"unknown escape",
         6,
         "31e0ff52=\"\\Finish\"",
         {{6,
           "\"\\F\" at column 11 is no escape of the language file: write \"\\\\\" for a "
           "backslash"}}},
        {"byte 0xFF",
         7,
         "e08794f9=\"Can\xff\"",
         {{7,
           "the byte 0xFF at column 14 is no character of code page 936: save the file in "
           "code page 936"}}},
        {"lead byte without its second byte",
         7,
         "e08794f9=\"Can\xb0 cel\"",
         {{7,
           "the byte 0xB0 at column 14 is no character of code page 936: save the file in "
           "code page 936"}}},
        {"second byte that is a backslash", 7, "e08794f9=\"Can\x81\\n\"", {}},
        {"euro sign", 7, "e08794f9=\"Cancel \x80\"", {}},
        {"long last line without a line break",
         9,
         "50a17ae8=\"" + std::string(300, 'L') + "\"",
         {{9,
           "no line break after this last line: the program reads only 255 bytes of its "
           "text, so end it with a line break"},
          {9, "the direction entry must be \"LTR\" or \"RTL\", in capitals: the program lays \"" +
                  std::string(255, 'L') + "\" out left to right"}},
         false},
        {"short last line without a line break", 9, "50a17ae8=\"RTL\"", {}, false},
        {"5106 without its path",
         4,
         "3b590d53=\"Delete it by hand.\"",
         {{4,
           "the translation of message 5106 must hold \"%s\", where the path goes, exactly "
           "once; it holds it 0 times"}}},
        {"5108 with two paths",
         5,
         "c2989d97=\"%s: cannot open %s\"",
         {{5,
           "the translation of message 5108 must hold \"%s\", where the path goes, exactly "
           "once; it holds it 2 times"}}},
        {"5106 with another percent sign",
         4,
         "3b590d53=\"Delete %s by hand (100%).\"",
         {{4,
           "the translation of message 5106 has a \"%\" that is neither \"%s\" nor \"%%\": "
           "write \"%%\" for a percent sign"}}},
        {"5106 with a doubled percent sign", 4, "3b590d53=\"100%% sure: delete %s\"", {}},
        {"size entry without \"*\"",
         8,
         "9b889d24=\"120\"",
         {{8,
           "the size entry \"120\" is not two whole numbers joined by \"*\", such as "
           "\"115*100\""}}},
        {"size entry that is no number",
         8,
         "9b889d24=\"x*100\"",
         {{8,
           "the size entry \"x*100\" is not two whole numbers joined by \"*\", such as "
           "\"115*100\""}}},
        {"size entry too small",
         8,
         "9b889d24=\"20*100\"",
         {{8, "the size entry \"20*100\": each percentage must lie between 50 and 400"}}},
        {"direction in lowercase",
         9,
         "50a17ae8=\"rtl\"",
         {{9,
           "the direction entry must be \"LTR\" or \"RTL\", in capitals: the program lays "
           "\"rtl\" out left to right"}}},
        {"key of no text",
         10,
         "deadbeef=\"Spare\"",
         {{10, "the key deadbeef matches no text of the program"}}},
        {"untranslated text",
         7,
         "",
         {{0, "no translation of CONTEXTITEMS control 2: \"\xc8\xa1\xcf\xfb\" (key e08794f9)"}}},
        {"empty translation",
         3,
         "9432898b=\"\"",
         {{3, "the translation of message 5105 is empty"}}},
        {"key twice",
         10,
         "9432898b=\"Done\"",
         {{10, "the key 9432898b is also on line 3: the program may take either"}}},
        {"NUL byte",
         4,
         std::string("; \0", 3),
         {{4, "a NUL byte: the program reads nothing after it"},
          {0,
           "no translation of message 5106: \"\xc4\xe3\xd3\xa6\xb8\xc3\xca\xd6\xb6\xaf\xc9\xbe"
           "\xb3\xfd %s\" (key 3b590d53)"},
          {0,
           "no translation of message 5108: \"\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xc1\xd0\xb1\xed"
           "\xce\xc4\xbc\xfe %s\" (key c2989d97)"},
          {0, "no translation of DONEDLG control 1: \"\xcd\xea\xb3\xc9\" (key 31e0ff52)"},
          {0, "no translation of CONTEXTITEMS control 2: \"\xc8\xa1\xcf\xfb\" (key e08794f9)"}}},
    };
    // Each case builds a fresh check from the file bytes, kTexts and the 936 table, so no finding
    // carries over from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageFileCheck check(FileWith(c), kTexts, kChinese);
        EXPECT_EQ(Describe(c.expected), Describe(check.Findings()));
    }
}

// A file for a Western system: its bytes are characters of code page 1252, in which a byte
// of 936 may be none.
TEST(WesternLanguageFileCheckTest, NamesTheBytesCodePage1252Lacks) {
    // Columns count bytes from 1. In "e08794f9=\"Can\x81", the key, "=" and the quote take columns
    // 1 to 10, "Can" takes 11 to 13, and 0x81 lands at 14. Likewise, 0x9D right after the quote is
    // at column 11.
    const Case cases[] = {
        {"umlaut and sharp s", 7, "e08794f9=\"Abbrechen f\xfcr gro\xdf\"", {}},
        {"0x81",
         7,
         "e08794f9=\"Can\x81\\ncel\"",
         {{7,
           "the byte 0x81 at column 14 is no character of code page 1252: save the file in "
           "code page 1252"}}},
        {"0x9D and 0x8D",
         6,
         "31e0ff52=\"\x9d&Finish\x8d\"",
         {{6,
           "the byte 0x9D at column 11 is no character of code page 1252: save the file in "
           "code page 1252"},
          {6,
           "the byte 0x8D at column 19 is no character of code page 1252: save the file in "
           "code page 1252"}}},
    };
    // The "0x81" case has the same bytes as the 936 case "second byte that is a backslash". Under
    // 1252 there are no lead bytes, so 0x81 is named, and the "\\n" after it is read as an escape
    // rather than as the second byte of a pair.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageFileCheck check(FileWith(c), kTexts, kWestern);
        EXPECT_EQ(Describe(c.expected), Describe(check.Findings()));
    }
}

TEST_F(LanguageFileCheckTest, FileWithoutItsSection) {
    LanguageFileCheck check("English\r\n***message***\r\n9432898b=\"Uninstall complete\"\r\n",
                            kTexts, kChinese);
    std::vector<Finding> findings = check.Findings();
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(0, findings[0].line);
    EXPECT_EQ(
        "there is no line \"***messages***\" within the first 130,816 bytes: the program reads "
        "nothing of this file",
        findings[0].text);
}

TEST_F(LanguageFileCheckTest, LinesCountedAsAnEditorShowsThem) {
    // LF alone, CR alone and CR LF each end one line.
    LanguageFileCheck check("English\n***messages***\r9432898b=\"Done\"\r\n\nx\n", kTexts,
                            kChinese);
    std::vector<Finding> findings = check.Findings();
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(5, findings[0].line);
    EXPECT_EQ(kNotEntry, findings[0].text);
    EXPECT_EQ(3, check.LineOf("9432898b"));
}

TEST_F(LanguageFileCheckTest, EscapesAsTheLanguageFileReadsThem) {
    // Newline, CR, tab, double quote and backslash each become a backslash and a letter or the
    // character itself.
    EXPECT_EQ("a\\nb\\rc\\td\\\"e\\\\f", EscapeText("a\nb\rc\td\"e\\f"));
    // The second byte of a double-byte character is never escaped.
    EXPECT_EQ("\x81\\", EscapeText("\x81\\"));
}

}  // namespace
