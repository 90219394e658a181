// Path and system helpers under code page 936, with Wine's real lead bytes:
// the second byte of a double-byte character may be 0x5C, the backslash.
#include "support/characters.h"
#include "support/system.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

// SetUp insists that the process runs under this code page, because every double-byte case below
// relies on 0x95 being a lead byte.
const UINT kChineseCodePage = 936;
// A GBK character whose second byte is the backslash.
#define DBCS_5C "\x95\x5c"

// Fails each test at once, before its cases run, if the process code page is not 936; the message
// tells the runner which locale to set.
class CharactersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GetACP(), kChineseCodePage) << "run the tests with LC_ALL=zh_CN.UTF-8";
    }
};

// Swaps in the lead bytes of a single-byte code page for one test.
class SingleByteCodePage {
  public:
    // Saves the global LeadByteTable and replaces it with a value-initialized CodePageInfo, which
    // the test below treats as a code page with no lead bytes; the destructor puts the saved table
    // back when the test's scope ends.
    SingleByteCodePage() : saved_(LeadByteTable) { LeadByteTable = CodePageInfo{}; }
    ~SingleByteCodePage() { LeadByteTable = saved_; }

  private:
    CodePageInfo saved_;
};

// The global table must equal a fresh ReadCodePageInfo byte for byte. The probes take the edges of
// the lead range: 0x81 and 0xFE are lead bytes, while 0x80, 0xFF and the trail byte 0x5C are not.
TEST_F(CharactersTest, LeadByteTableIsTheCodePageOfTheProcess) {
    CodePageInfo read = ReadCodePageInfo();
    EXPECT_EQ(memcmp(&read, &LeadByteTable, sizeof(read)), 0);
    EXPECT_EQ(LeadByteTable.MultiByteCodePage, 1);
    struct Byte {
        int value;
        int lead;
    };
    const Byte bytes[] = {{0x00, 0}, {0x5C, 0}, {0x7F, 0}, {0x80, 0},
                          {0x81, 1}, {0x95, 1}, {0xFE, 1}, {0xFF, 0}};
    for (const Byte& b : bytes) {
        SCOPED_TRACE(b.value);
        EXPECT_EQ(LeadByteTable.LeadByte[b.value], b.lead);
    }
}

struct OffsetCase {
    const char* name;
    const char* text;
    int expected;  // offset into text
};

// A lead byte steps two bytes, except before the terminator: "\x95" steps one, so the step never
// passes the end. From the terminator itself the step is still one byte.
TEST_F(CharactersTest, NextCharacter) {
    const OffsetCase cases[] = {
        {"single byte", "ab", 1},
        {"double byte", DBCS_5C "a", 2},
        {"lone lead byte before the end", "\x95", 1},
        {"terminator itself", "", 1},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextCharacter(c.text) - c.text, c.expected);
    }
}

// Returns the start of the last whole character. In "a" DBCS_5C the result is offset 1, the lead
// byte, not the 0x5C at offset 2. An empty text gives the text itself, and a lone lead byte at the
// end counts as a character of its own.
TEST_F(CharactersTest, LastCharacter) {
    const OffsetCase cases[] = {
        {"empty", "", 0},
        {"one byte", "a", 0},
        {"single bytes", "abc", 2},
        {"double byte at the end", "a" DBCS_5C, 1},
        {"only a double byte", DBCS_5C, 0},
        {"lone lead byte at the end", "ab\x95", 2},
        {"double byte then backslash", DBCS_5C "\\", 2},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LastCharacter(c.text) - c.text, c.expected);
    }
}

TEST_F(CharactersTest, IsPathSeparator) {
    EXPECT_TRUE(IsPathSeparator('\\'));
    EXPECT_TRUE(IsPathSeparator('/'));
    EXPECT_FALSE(IsPathSeparator(':'));
    EXPECT_FALSE(IsPathSeparator('\0'));
}

TEST_F(CharactersTest, GetNamePart) {
    const OffsetCase cases[] = {
        {"full path", "C:\\dir\\file.txt", 7},
        {"slashes", "dir/file", 4},
        {"drive and name", "C:file", 2},
        {"name alone", "file", 0},
        {"empty", "", 0},
        {"folder with separator", "C:\\dir\\", 7},
        {"mixed separators", "a\\b/c", 4},
        {"UNC", "\\\\server\\share\\x.lst", 15},
        {"folder ending in a 0x5C trail byte", "C:\\" DBCS_5C "\\file", 6},
        {"name ending in a 0x5C trail byte", "C:\\dir\\" DBCS_5C, 7},
        {"name of a 0x5C trail byte, no folder", DBCS_5C "file", 0},
        {"double-byte first character is no drive", "\x95:file", 0},
        {"lone lead byte at the end", "dir\\\x95", 4},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetNamePart(c.text) - c.text, c.expected);
        char writable[kPathSize];
        CopyText(writable, sizeof(writable), c.text);
        // The writable copy must give the same offset as the const text.
        EXPECT_EQ(GetNamePart(writable) - writable, c.expected);
    }
}

// Where the code page has no double-byte characters, every 0x5C is a backslash.
TEST_F(CharactersTest, SingleByteCodePageStepsByBytes) {
    // Inside this scope 0x5C always separates. "C:\\dir\\" DBCS_5C now splits after offset 8, so
    // its name starts at 9. The same path already ends in a backslash, so AppendSeparator adds
    // nothing.
    SingleByteCodePage singleByte;
    const OffsetCase names[] = {
        {"0x5C ends the folder", "C:\\dir\\" DBCS_5C, 9},
        {"0x5C inside a name", DBCS_5C "file", 2},
        {"drive after any byte", "\x95:file", 2},
    };
    for (const OffsetCase& c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetNamePart(c.text) - c.text, c.expected);
    }
    const char* text = "ab" DBCS_5C;
    EXPECT_EQ(LastCharacter(text) - text, 3);
    char path[kPathSize] = "C:\\dir\\" DBCS_5C;
    AppendSeparator(path, sizeof(path));
    EXPECT_STREQ(path, "C:\\dir\\" DBCS_5C);
}

struct AppendCase {
    const char* name;
    const char* path;
    const char* expected;
};

// A backslash is added unless the last whole character is one, and "C:" gets one too. An empty
// path stays empty, and a trailing "/" does not count here, although IsPathSeparator accepts it.
TEST_F(CharactersTest, AppendSeparator) {
    const AppendCase cases[] = {
        {"root", "C:\\", "C:\\"},
        {"empty", "", ""},
        {"drive", "C:", "C:\\"},
        {"slash is not enough", "dir/", "dir/\\"},
        {"folder", "C:\\dir", "C:\\dir\\"},
        {"folder ending in a 0x5C trail byte", "C:\\" DBCS_5C, "C:\\" DBCS_5C "\\"},
        {"backslash after a 0x5C trail byte", "C:\\" DBCS_5C "\\", "C:\\" DBCS_5C "\\"},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        char path[kPathSize];
        CopyText(path, sizeof(path), c.path);
        AppendSeparator(path, sizeof(path));
        EXPECT_STREQ(path, c.expected);
    }
}

// Seven characters and the terminator fill all eight bytes; the separator would need a ninth, so
// the text is left unchanged.
TEST_F(CharactersTest, AppendSeparatorStaysInAFullBuffer) {
    char buffer[8] = "C:\\abcd";  // seven characters: no room for an eighth
    buffer[7] = '\0';
    AppendSeparator(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "C:\\abcd");
}

struct TrimCase {
    const char* name;
    const char* text;
    const char* expected;
};

// Only trailing blanks, tabs, CR and LF go, and the text is cut in place. The return value is the
// argument itself; leading blanks and other control bytes such as 0x0B stay.
TEST_F(CharactersTest, TrimLineEnd) {
    const TrimCase cases[] = {
        {"blank and line end", "name \r\n", "name"},
        {"only blanks", "   ", ""},
        {"empty", "", ""},
        {"tab inside stays", "a\tb", "a\tb"},
        {"trailing tab", "a\tb\t", "a\tb"},
        {"leading blank stays", " lead\n", " lead"},
        {"several line ends", "x\r\n\r\n", "x"},
        {"double byte at the end", "a" DBCS_5C "\r\n", "a" DBCS_5C},
        {"other control bytes stay", "a\x0b", "a\x0b"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        char text[kPathSize];
        CopyText(text, sizeof(text), c.text);
        EXPECT_EQ(TrimLineEnd(text), text);
        EXPECT_STREQ(text, c.expected);
    }
}

struct CompareCase {
    const char* name;
    const char* a;
    const char* b;
    int expected;
};

// Letter case is ignored, and results are exactly -1, 0 or 1, as the expected values show.
TEST_F(CharactersTest, CompareNames) {
    const CompareCase cases[] = {
        {"letter case", "UNINSTALL.LST", "Uninstall.lst", 0},
        {"equal", "vxaext.dll", "vxaext.dll", 0},
        {"before", "a", "b", -1},
        {"after", "b", "a", 1},
        {"prefix first", "ab", "abc", -1},
        {"Chinese equal", "\xd6\xd0\xce\xc4", "\xd6\xd0\xce\xc4", 0},
        {"empty and text", "", "a", -1},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareNames(c.a, c.b), c.expected);
    }
}

// The count includes the terminator: four bytes and the terminator make 5. A size of 4 cannot hold
// those five bytes, so the call returns 0 and leaves an empty string rather than a cut one.
TEST_F(CharactersTest, WideToNarrow) {
    const wchar_t chinese[] = {0x4E2D, 0x6587, 0};  // two characters, four bytes in GBK
    char buffer[8];
    EXPECT_EQ(WideToNarrow(chinese, buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, "\xd6\xd0\xce\xc4");
    EXPECT_EQ(WideToNarrow(chinese, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
}

// A size of 3 writes two characters and a terminator; dest[3] keeps its 'x', so nothing past the
// size is touched.
TEST_F(CharactersTest, CopyWideIsBounded) {
    wchar_t dest[4] = {L'x', L'x', L'x', L'x'};
    CopyWide(dest, 3, L"abcdef");
    EXPECT_EQ(dest[0], L'a');
    EXPECT_EQ(dest[1], L'b');
    EXPECT_EQ(dest[2], L'\0');
    EXPECT_EQ(dest[3], L'x');
    CopyWide(dest, 4, L"z");
    EXPECT_EQ(std::wstring(dest), L"z");
}

// The test program's own name picks the family: "<name>_9x.exe" runs as Windows 98. On
// the NT family the major version is the one the older GetVersion reports, and the whole
// version holds its minor version and build too.
TEST_F(CharactersTest, WinNtMajorVersionFollowsTheFamily) {
    char path[kPathSize];
    ASSERT_TRUE(GetProgramPath(path, sizeof(path)));
    std::string name = GetNamePart(path);
    // The size check leaves at least one character before "_9x.exe".
    bool runsAs9x = name.size() > 7 && name.compare(name.size() - 7, 7, "_9x.exe") == 0;
    DWORD version = GetVersion();
    const DWORD kWin9xFamilyBit = 0x80000000u;  // clear on the NT family
    EXPECT_EQ(runsAs9x, (version & kWin9xFamilyBit) != 0);
    if (runsAs9x) {
        EXPECT_EQ(WinNtMajorVersion(), 0);
        EXPECT_EQ(WinNtVersion(), 0u);
    } else {
        EXPECT_GE(WinNtMajorVersion(), 4);
        // GetVersion packs the major version in the low byte of its low word, the minor version in
        // the high byte, and on the NT family the build in its high word.
        EXPECT_EQ(WinNtMajorVersion(), LOBYTE(LOWORD(version)));
        EXPECT_EQ(WinNtVersion(),
                  NtVersion(LOBYTE(LOWORD(version)), HIBYTE(LOWORD(version)), HIWORD(version)));
    }
}

// Folders count as existing, and an empty path does not.
TEST_F(CharactersTest, FileExists) {
    char program[kPathSize];
    ASSERT_TRUE(GetProgramPath(program, sizeof(program)));
    EXPECT_TRUE(FileExists(program));
    EXPECT_TRUE(FileExists("C:\\windows"));
    EXPECT_FALSE(FileExists("C:\\no such folder\\no such file"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(CharactersTest, PathsBesideTheProgram) {
    char program[kPathSize];
    ASSERT_TRUE(GetProgramPath(program, sizeof(program)));
    char beside[kPathSize];
    ASSERT_TRUE(PathBesideProgram("vxalng.dll", beside, sizeof(beside)));
    // The expected path is the program's folder, with its trailing separator, followed by the
    // name.
    std::string folder(program, GetNamePart(program) - program);
    EXPECT_EQ(std::string(beside), folder + "vxalng.dll");

    // Eight bytes cannot hold the program's path, so both calls fail, and PathBesideProgram leaves
    // an empty string.
    char small[8] = "unused";
    EXPECT_FALSE(GetProgramPath(small, sizeof(small)));
    EXPECT_FALSE(PathBesideProgram("x", small, sizeof(small)));
    EXPECT_STREQ(small, "");
}

}  // namespace
