/*
 * FormatMessageText copies a format into a destination of a given size and puts the argument in
 * place of the first %s only. It turns %% into % and leaves every other directive and a lone % as
 * written. It returns whether the whole result fit. CheckFormats runs each case into a buffer
 * prefilled with 'X', so the result must carry its own terminator. The double-byte fixture checks
 * that a cut never splits a two-byte character.
 */
#include "lang/message_format.h"
#include "code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kPath[] = "C:\\Program Files\\Vexlor\\uninstall.exe";

struct FormatCase {
    const char* name;
    std::string format;
    std::string argument;
    int size;
    std::string expected;
    bool complete;
};

void CheckFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> destination(c.size, 'X');
        bool complete =
            FormatMessageText(destination.data(), c.size, c.format.c_str(), c.argument.c_str());
        EXPECT_EQ(c.expected, std::string(destination.data()));
        EXPECT_EQ(c.complete, complete);
    }
}

// With 5 bytes, "ab" and "cdef" leave room for only four, giving "abcd" and false. "ab" and "cd"
// fill the room exactly and return true. A %% that would not fit is dropped whole.
TEST(MessageFormatTest, OnlyTheFirstPercentSTakesTheArgument) {
    const std::string path = kPath;
    CheckFormats({
        {"one %s", "Delete %s by hand.", path, 512, "Delete " + path + " by hand.", true},
        {"none", "Delete it by hand.", path, 512, "Delete it by hand.", true},
        {"two", "%s and %s", path, 512, path + " and %s", true},
        {"%n", "%n%s", path, 512, "%n" + path, true},
        {"%p %x %d", "%p %x %d %s", "a", 512, "%p %x %d a", true},
        {"width", "%999999s|%s", "a", 512, "%999999s|a", true},
        {"lone % at the end", "%s 100%", "a", 512, "a 100%", true},
        {"percent percent", "100%% %s", "a", 512, "100% a", true},
        {"percent percent s", "%%s %s", "a", 512, "%s a", true},
        {"argument holding %s", "<%s>", "%s%n", 512, "<%s%n>", true},
        {"empty format", "", "a", 512, "", true},
        {"empty argument", "[%s]", "", 512, "[]", true},
        {"cut inside the argument", "ab%s", "cdef", 5, "abcd", false},
        {"cut in the text after", "%s-tail", "ab", 5, "ab-t", false},
        {"room for the terminator only", "%s", "a", 1, "", false},
        {"exact fit", "ab%s", "cd", 5, "abcd", true},
        {"%% at the cut", "ab%%", "", 3, "ab", false},
    });
}

class DoubleByteFormatTest : public testing::Test {
  protected:
    void SetUp() override { UseDoubleByteCodePage(true); }
    void TearDown() override { UseDoubleByteCodePage(false); }
};

// With 200 bytes, 199 are usable, and "x" and 99 characters fill them. With "xy" first only 98
// characters fit, because a 99th would end past the room.
TEST_F(DoubleByteFormatTest, CutsAtACharacterBoundary) {
    const std::string wan = "\xcd\xea";  // one two-byte character
    std::string longText;
    for (int i = 0; i < 150; ++i) {
        longText += wan;
    }
    CheckFormats({
        // 200 bytes, as message 5108 is formatted: "x" then characters, so an even cut splits one.
        {"long text", "x" + longText + "%s", "Uninstall.lst", 200, "x" + longText.substr(0, 198),
         false},
        {"long argument", "x%s", "y" + longText, 200, "xy" + longText.substr(0, 196), false},
        {"fits", wan + "%s" + wan, "Uninstall.lst", 200, wan + "Uninstall.lst" + wan, true},
        {"lead byte at the end", "a\xcd", "", 200, "a\xcd", true},
    });
}

}  // namespace
