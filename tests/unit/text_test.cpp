// Bounded text buffers: nothing is written past the size given, every result
// is terminated, and a cut never splits a GBK character.
#include "support/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <string>

namespace {

#define DBCS_5C "\x95\x5c"

// Filler written over the whole area before each call; a byte past the given size that no longer
// equals it shows a write beyond the bound.
const char kGuard = '\x7f';
// Larger than every size in the cases below, so guard bytes remain after each one to be checked.
const int kArea = 32;

// A destination whose bytes past the given size must stay untouched.
struct Guarded {
    char bytes[kArea];
    Guarded() { memset(bytes, kGuard, sizeof(bytes)); }
    // Scans from offset to the end of the area and fails on the first byte that differs from
    // kGuard; an offset of kArea checks nothing.
    bool UntouchedFrom(int offset) const {
        for (int i = offset; i < kArea; ++i) {
            if (bytes[i] != kGuard) {
                return false;
            }
        }
        return true;
    }
};

class TextTest : public ::testing::Test {
  protected:
    // The double-byte cases depend on the ANSI code page being 936; on any other, each test of the
    // fixture stops here before it runs.
    void SetUp() override { ASSERT_EQ(GetACP(), 936u) << "run the tests with LC_ALL=zh_CN.UTF-8"; }
};

struct FitCase {
    const char* name;
    const char* text;
    int limit;
    int expected;
};

TEST_F(TextTest, FitCharacters) {
    // With limit 2, "a" fits but the two-byte pair does not, so the result is 1 rather than a cut
    // inside the pair; a last byte with no partner still counts as one.
    const FitCase cases[] = {
        {"shorter", "abc", 5, 3},
        {"cut", "abc", 2, 2},
        {"empty", "", 5, 0},
        {"nothing fits", "abc", 0, 0},
        {"double byte kept whole", "a" DBCS_5C, 2, 1},
        {"double byte fits", "a" DBCS_5C, 3, 3},
        {"lone lead byte at the end", "a\x95", 5, 2},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitCharacters(c.text, c.limit), c.expected);
    }
}

struct CopyCase {
    const char* name;
    // Counts the terminator, so a size of 4 holds three bytes of text.
    int size;
    const char* source;
    const char* expected;
    bool whole;
};

TEST_F(TextTest, CopyText) {
    // With size 3 only two bytes of text fit, but "a" plus the pair needs three, so only "a" is
    // kept rather than half the pair.
    const CopyCase cases[] = {
        {"fits", 8, "abc", "abc", true},
        {"exactly fits", 4, "abc", "abc", true},
        {"cut", 4, "abcd", "abc", false},
        {"room for the terminator only", 1, "abc", "", false},
        {"empty source", 4, "", "", true},
        {"cut before a double byte", 3, "a" DBCS_5C, "a", false},
        {"double byte fits", 4, "a" DBCS_5C, "a" DBCS_5C, true},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded dest;
        EXPECT_EQ(CopyText(dest.bytes, c.size, c.source), c.whole);
        EXPECT_STREQ(dest.bytes, c.expected);
        // Checking from c.size shows the copy, terminator included, stayed within the given size.
        EXPECT_TRUE(dest.UntouchedFrom(c.size));
    }
}

TEST_F(TextTest, CopyTextIntoNoRoomWritesNothing) {
    Guarded dest;
    // Size 0 leaves no room even for a terminator, so nothing is written and the result is false.
    EXPECT_FALSE(CopyText(dest.bytes, 0, "abc"));
    EXPECT_TRUE(dest.UntouchedFrom(0));
}

struct AppendCase {
    const char* name;
    const char* start;
    int size;
    const char* source;
    const char* expected;
    bool whole;
};

TEST_F(TextTest, AppendText) {
    // "abc" plus "def" in 6 bytes leaves room for two more bytes, giving "abcde"; when start
    // already fills the size, even one more byte gives false though the text is unchanged.
    const AppendCase cases[] = {
        {"fits", "abc", 8, "def", "abcdef", true},
        {"cut", "abc", 6, "def", "abcde", false},
        {"nothing to add", "abc", 4, "", "abc", true},
        {"already full", "abc", 4, "d", "abc", false},
        {"cut before a double byte", "ab", 4, "c" DBCS_5C, "abc", false},
        {"onto a double byte", DBCS_5C, 8, "\\x", DBCS_5C "\\x", true},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded dest;
        // The start text is copied with the whole area as its size, so it is whole before
        // AppendText applies the smaller c.size.
        CopyText(dest.bytes, kArea, c.start);
        EXPECT_EQ(AppendText(dest.bytes, c.size, c.source), c.whole);
        EXPECT_STREQ(dest.bytes, c.expected);
        EXPECT_TRUE(dest.UntouchedFrom(c.size));
    }
}

// A destination with no terminator within its size is left alone.
TEST_F(TextTest, AppendTextToAnUnterminatedBuffer) {
    Guarded dest;
    // The 4 bytes hold no terminator, and neither do the guard bytes after them.
    memset(dest.bytes, 'a', 4);
    EXPECT_FALSE(AppendText(dest.bytes, 4, "b"));
    EXPECT_EQ(std::string(dest.bytes, 4), "aaaa");
    EXPECT_TRUE(dest.UntouchedFrom(4));
}

TEST_F(TextTest, FormatText) {
    struct FormatCase {
        const char* name;
        int size;
        const char* argument;
        const char* expected;
        bool whole;
    };
    // "[%s]" adds two bytes, so "ab" fits exactly in size 5 and size 4 keeps "[ab"; with the pair
    // and "b", the four bytes of text fill size 5 and the "]" is lost.
    const FormatCase cases[] = {
        {"fits", 16, "ab", "[ab]", true},
        {"exactly fits", 5, "ab", "[ab]", true},
        {"cut", 4, "ab", "[ab", false},
        {"cut before a double byte", 4, "a" DBCS_5C, "[a", false},
        {"cut after a double byte", 5, DBCS_5C "b", "[" DBCS_5C "b", false},
        {"room for the terminator only", 1, "ab", "", false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded dest;
        EXPECT_EQ(FormatText(dest.bytes, c.size, "[%s]", c.argument), c.whole);
        EXPECT_STREQ(dest.bytes, c.expected);
        EXPECT_TRUE(dest.UntouchedFrom(c.size));
    }
}

TEST_F(TextTest, FormatTextIntoNoRoomWritesNothing) {
    Guarded dest;
    // Even with an argument to format, size 0 produces no output at all.
    EXPECT_FALSE(FormatText(dest.bytes, 0, "%d", 12345));
    EXPECT_TRUE(dest.UntouchedFrom(0));
}

TEST_F(TextTest, FormatTextNumbers) {
    // kPathSize leaves room for the whole formatted text, so the call reports true; the doubled
    // backslash in the format writes one.
    char text[kPathSize];
    EXPECT_TRUE(FormatText(text, sizeof(text), "%s\\%s %d", "Software", "Vexlor", -7));
    EXPECT_STREQ(text, "Software\\Vexlor -7");
}

}  // namespace
