// The string helpers that stand in for the C library's.
#include "support/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each expectation here checks a byte count or a pointer into the text.
TEST(StringsTest, LengthsAndSearches) {
    EXPECT_EQ(0, TextLength(""));
    // TextLength counts bytes, not characters: the two high bytes here add two to the count,
    // giving 5.
    EXPECT_EQ(5, TextLength("a\xd6\xd0 b"));
    // TextLengthWithin stops at the bound or at the terminator, whichever comes first, so a bound
    // of 0 gives 0 even for non-empty text.
    EXPECT_EQ(3, TextLengthWithin("abcdef", 3));
    EXPECT_EQ(2, TextLengthWithin("ab", 3));
    EXPECT_EQ(0, TextLengthWithin("ab", 0));

    const char text[] = "115*100*2";
    EXPECT_EQ(text + 3, FindByte(text, '*'));
    EXPECT_EQ(nullptr, FindByte(text, '/'));
    EXPECT_EQ(nullptr, FindByte(text, '\0')) << "the terminator is never found";
}

TEST(StringsTest, Comparisons) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool aStartsWithB;
        bool ignoringCase;
    };
    // An empty b is a prefix of any a, while an empty a is never found to start with a non-empty
    // b.
    const Case cases[] = {
        {"RTL", "RTL", true, true, true},
        {"RTL", "RTLX", false, false, false},
        {"RTLX", "RTL", false, true, true},
        {"rtl", "RTL", false, false, true},
        {"", "", true, true, true},
        {"abc", "", false, true, true},
        {"", "a", false, false, false},
        {"http://x", "HTTP://", false, false, true},
        {"\xc4\xe3", "\xe4\xe3", false, false, false},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(c.equal, TextEquals(c.a, c.b));
        EXPECT_EQ(c.aStartsWithB, StartsWith(c.a, c.b));
        EXPECT_EQ(c.ignoringCase, StartsWithIgnoringCase(c.a, c.b));
    }
}

TEST(StringsTest, SameLeadingBytesStopsAtTheTerminator) {
    // The count is a byte limit: the paths first differ at the sixth byte, so comparing 5 bytes
    // matches and 6 does not.
    EXPECT_TRUE(SameLeadingBytes("C:\\a\\b", "C:\\a\\c", 5));
    EXPECT_FALSE(SameLeadingBytes("C:\\a\\b", "C:\\a\\c", 6));
    EXPECT_TRUE(SameLeadingBytes("C:\\a", "C:\\a", 100)) << "both end alike within the count";
    // The first text ends where the second has 'b', so its terminator counts as a differing byte.
    EXPECT_FALSE(SameLeadingBytes("C:\\a", "C:\\ab", 100));
    // A count of 0 compares nothing and reports a match.
    EXPECT_TRUE(SameLeadingBytes("x", "y", 0));
}

TEST(StringsTest, ReadNumber) {
    struct Case {
        const char* text;
        int number;
    };
    // Leading whitespace and one sign are skipped and digits are read up to the first non-digit; a
    // space after the sign gives 0, and values outside int stop at the largest or smallest int.
    const Case cases[] = {
        {"115*100", 115},
        {"  42", 42},
        {"\t\r\n7", 7},
        {"-7x", -7},
        {"+3", 3},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"0012", 12},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.number, ReadNumber(c.text));
    }
}

}  // namespace
