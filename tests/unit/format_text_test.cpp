// The program's own formatter: each conversion that its formats use, and cuts.
#include "support/text.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

// The formatted text, or a mark when it did not fit.
template <typename... Arguments>
std::string Formatted(const char* format, Arguments... arguments) {
    // FormatText returns false when the text was cut; the mark puts any cut into the mismatch
    // message, so the test sees it.
    char text[kPathSize];
    if (!FormatText(text, sizeof(text), format, arguments...)) {
        return "(cut) " + std::string(text);
    }
    return text;
}

TEST(FormatTextTest, Conversions) {
    struct Case {
        const char* name;
        std::string formatted;
        const char* expected;
    };
    // The printf rules the cases pin include a null %s printing "(null)", and a precision turning
    // the 0 flag off ("%06.3d" pads with blanks). Precision 0 prints no digit for the value 0, and
    // a negative width from the arguments left-aligns and drops zero padding. The zero padding of
    // "%05d" goes after the sign: -42 gives "-0042".
    const Case cases[] = {
        {"text", Formatted("%s\\%s", "Software", "Vexlor"), "Software\\Vexlor"},
        {"left-aligned field", Formatted("%-14s|", "key set"), "key set       |"},
        {"right-aligned field", Formatted("%5s|", "ab"), "   ab|"},
        {"field narrower than its text", Formatted("%-3s|", "moved"), "moved|"},
        {"precision from the arguments", Formatted("%.*s|", 3, "abcdef"), "abc|"},
        {"precision beyond the text", Formatted("%.*s|", 9, "ab"), "ab|"},
        {"null text", Formatted("%s", static_cast<const char*>(nullptr)), "(null)"},
        {"date", Formatted("%04u-%02u-%02u %02u", 2026u, 1u, 5u, 0u), "2026-01-05 00"},
        {"negative", Formatted("%d", -7), "-7"},
        {"smallest int", Formatted("%d", -2147483647 - 1), "-2147483648"},
        {"largest unsigned long", Formatted("%lu", 4294967295UL), "4294967295"},
        {"long", Formatted("%ld", -123456L), "-123456"},
        {"long long", Formatted("%lld", -9000000000LL), "-9000000000"},
        {"hexadecimal", Formatted("%04x%04x", 0x804u, 0x3a8u), "080403a8"},
        {"capital hexadecimal", Formatted("%X", 0xBEEFu), "BEEF"},
        {"zero", Formatted("%d %u %x", 0, 0u, 0u), "0 0 0"},
        {"width of a number", Formatted("%5d|%-5d|", 42, 42), "   42|42   |"},
        {"zero padding of a negative number", Formatted("%05d", -42), "-0042"},
        {"character", Formatted("%c%c", 'o', 'k'), "ok"},
        {"percent", Formatted("100%%%s", ""), "100%"},
        {"spare name", Formatted("%s.%d.tmp", "C:\\a.dll", 12), "C:\\a.dll.12.tmp"},
        {"precision of a number", Formatted("%.3d|%.3x|%.3u", 5, 10u, 7u), "005|00a|007"},
        {"precision of a negative number", Formatted("%5.3d|%-5.3d|", -5, -5), " -005|-005 |"},
        {"precision turns zero padding off", Formatted("%06.3d|", 5), "   005|"},
        {"precision 0 of the value 0", Formatted("%.0d|%3.0u|", 0, 0u), "|   |"},
        {"blanks before the sign", Formatted("%6d|%6ld|", -5, -123L), "    -5|  -123|"},
        {"negative width from the arguments", Formatted("%*d|%*s|", -6, 5, -4, "ab"),
         "5     |ab  |"},
        {"negative width and zero padding", Formatted("%0*d|", -4, -5), "-5  |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.formatted);
    }
}

TEST(FormatTextTest, CutsAtTheEndOfTheBuffer) {
    struct Case {
        const char* name;
        int size;
        const char* expected;
    };
    // "ab-12345" is eight characters, so it needs nine bytes with the terminator. A size of 6
    // keeps five characters and the terminator, and a size of 1 keeps only the terminator.
    const Case cases[] = {
        {"fits", 12, "ab-12345"},
        {"exactly fits", 9, "ab-12345"},
        {"cut inside the number", 6, "ab-12"},
        {"cut inside the text", 2, "a"},
        {"the terminator only", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[16];
        // Every byte starts as 'x', so any write at text[size] or beyond shows up in the last
        // check.
        memset(text, 'x', sizeof(text));
        EXPECT_EQ(c.size >= 9, FormatText(text, c.size, "%s-%d", "ab", 12345));
        EXPECT_STREQ(c.expected, text);
        EXPECT_EQ('x', text[c.size]) << "a byte past the size was written";
    }
}

}  // namespace
