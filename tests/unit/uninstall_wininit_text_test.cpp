/*
 * Tests edits to a wininit-style text. AddRenameLine puts "NUL=<name>\r\n" first under the
 * "[Rename]" header, which is matched case-insensitively and with surrounding blanks ignored. With
 * no such header, it appends the section at the end, first ending an unterminated last line with
 * "\r\n". HasRenameLine looks for exactly that deletion inside the section only. When the buffer
 * cannot take the addition, AddRenameLine returns false and leaves the text as it was.
 */
#include "uninstall/wininit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RenameCase {
    const char* name;
    const char* before;
    const char* after;
};

TEST(WininitTextTest, AddsOneLineAndKeepsEveryOther) {
    // "[Renamed]" is not the section. The new line always ends in "\r\n", even in a file that uses
    // bare line feeds.
    const RenameCase cases[] = {
        {"no file yet", "", "[Rename]\r\nNUL=C:\\VEXLOR~1\\A.TMP\r\n"},
        {"section with lines", "[Rename]\r\nNUL=C:\\OLD\\X.DLL\r\nC:\\B.DLL=C:\\C.DLL\r\n",
         "[Rename]\r\nNUL=C:\\VEXLOR~1\\A.TMP\r\nNUL=C:\\OLD\\X.DLL\r\nC:\\B.DLL=C:\\C.DLL\r\n"},
        {"other sections around",
         "[Before]\r\nk=v\r\n[rename]\r\nNUL=C:\\OLD\r\n[After]\r\nNUL=C:\\KEEP\r\n",
         "[Before]\r\nk=v\r\n[rename]\r\nNUL=C:\\VEXLOR~1\\A.TMP\r\nNUL=C:\\OLD\r\n"
         "[After]\r\nNUL=C:\\KEEP\r\n"},
        {"only another section", "[Other]\r\nk=v\r\n",
         "[Other]\r\nk=v\r\n[Rename]\r\nNUL=C:\\VEXLOR~1\\A.TMP\r\n"},
        {"last line without line end", "[Other]\nk=v",
         "[Other]\nk=v\r\n[Rename]\r\nNUL=C:\\VEXLOR~1\\A.TMP\r\n"},
        {"header as the last line", "[Rename]", "[Rename]\r\nNUL=C:\\VEXLOR~1\\A.TMP\r\n"},
        {"header with blanks and line feeds", "x=1\n  [RENAME] \nNUL=C:\\OLD\n",
         "x=1\n  [RENAME] \nNUL=C:\\VEXLOR~1\\A.TMP\r\nNUL=C:\\OLD\n"},
        {"look-alike section", "[Renamed]\r\nk=v\r\n",
         "[Renamed]\r\nk=v\r\n[Rename]\r\nNUL=C:\\VEXLOR~1\\A.TMP\r\n"},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The before text is copied into a buffer of kWininitSize, so that AddRenameLine has room
        // to grow it in place.
        static char text[kWininitSize];
        snprintf(text, sizeof(text), "%s", c.before);
        ASSERT_TRUE(AddRenameLine(text, sizeof(text), "C:\\VEXLOR~1\\A.TMP"));
        EXPECT_STREQ(c.after, text);
    }
}

// Each new line goes straight under the header, so B ends up above the earlier A.
TEST(WininitTextTest, EveryScheduledNameGetsItsOwnLine) {
    static char text[kWininitSize] = "[Rename]\r\nNUL=C:\\OLD\r\n";
    ASSERT_TRUE(AddRenameLine(text, sizeof(text), "C:\\V\\A.TMP"));
    ASSERT_TRUE(AddRenameLine(text, sizeof(text), "C:\\V\\B.TMP"));
    EXPECT_STREQ("[Rename]\r\nNUL=C:\\V\\B.TMP\r\nNUL=C:\\V\\A.TMP\r\nNUL=C:\\OLD\r\n", text);
}

struct FindCase {
    const char* name;
    const char* text;
    bool found;
};

// A deletion recorded by an earlier run is found, so that it is not recorded twice.
TEST(WininitTextTest, FindsADeletionInTheRenameSection) {
    // Only a "NUL=" key, in any case, with exactly this name as its value, counts, and only
    // between "[Rename]" and the next header.
    const FindCase cases[] = {
        {"its line", "[Rename]\r\nNUL=C:\\V\\A.TMP\r\n", true},
        {"among others", "[Rename]\r\nNUL=C:\\OLD\r\nNUL=C:\\V\\A.TMP\r\nC:\\B=C:\\C\r\n", true},
        {"the key in another case, line feeds only", "x=1\n[rename]\nnul=C:\\V\\A.TMP\n", true},
        {"the last line without line end", "[Rename]\r\nNUL=C:\\V\\A.TMP", true},
        {"no file", "", false},
        {"a longer name", "[Rename]\r\nNUL=C:\\V\\A.TMP2\r\n", false},
        {"a rename to the name", "[Rename]\r\nC:\\V\\A.TMP=C:\\X\r\n", false},
        {"in another section", "[Rename]\r\nNUL=C:\\OLD\r\n  [After]\r\nNUL=C:\\V\\A.TMP\r\n",
         false},
        {"before the section", "NUL=C:\\V\\A.TMP\r\n[Rename]\r\n", false},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, HasRenameLine(c.text, "C:\\V\\A.TMP"));
    }
}

TEST(WininitTextTest, FullFileIsLeftUnchanged) {
    // The text takes 22 bytes plus the NUL, and the new line adds 28, so 32 bytes are not enough.
    char text[32] = "[Rename]\r\nNUL=C:\\OLD\r\n";
    const std::string before = text;
    EXPECT_FALSE(AddRenameLine(text, sizeof(text), "C:\\VEXLOR\\LONGNAME.TMP"));
    EXPECT_EQ(before, text);
    // An empty file needs the 10-byte header plus a 21-byte line, more than 16.
    char empty[16] = "";
    EXPECT_FALSE(AddRenameLine(empty, sizeof(empty), "C:\\VEXLOR\\A.TMP"));
    EXPECT_STREQ("", empty);
}

}  // namespace
