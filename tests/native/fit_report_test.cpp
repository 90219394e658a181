// The check's words on a dialog text that does not fit its control at some of
// the display scales, from the measurements that each scale's process hands on.
#include "tools/lang_template/fit_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text on line 7, 100 x 13 pixels in a control of 120 x 16 at 96 dpi, as wide as
// widths[i] at the scale i.
std::vector<std::vector<TextFit>> Measured(const std::vector<long>& widths, long room) {
    std::vector<std::vector<TextFit>> byScale;
    for (long width : widths) {
        TextFit fit;
        fit.line = 7;
        fit.dialog = "SETUPDLG";
        fit.control = 5118;
        fit.neededWidth = width;
        fit.neededHeight = 13;
        fit.roomWidth = room;
        fit.roomHeight = 16;
        fit.fits = width <= room;
        byScale.push_back({fit});
    }
    return byScale;
}

std::vector<Finding> Reported(const std::vector<std::vector<TextFit>>& byScale) {
    LanguageFileCheck check("***messages***\r\n", {}, CodePageCharacters());
    ReportFits(byScale, check);
    return check.Findings();
}

TEST(FitReportTest, NamesTheScalesAtWhichATextFits) {
    struct Case {
        const char* name;
        std::vector<long> widths;  // at 96, 120, 144 and 192 dpi, in a control 120 wide
        const char* expected;      // nullptr: nothing is said
    };
    const Case cases[] = {
        {"fits at every scale", {100, 110, 120, 118}, nullptr},
        {"too wide from 144 dpi on",
         {100, 110, 125, 130},
         "SETUPDLG control 5118: the text needs 125 x 13 pixels in its font at 144 dpi, the "
         "control has 120 x 16; it fits at 96 and 120 dpi, not at 144 and 192 dpi"},
        {"too wide at 120 dpi alone",
         {100, 121, 119, 120},
         "SETUPDLG control 5118: the text needs 121 x 13 pixels in its font at 120 dpi, the "
         "control has 120 x 16; it fits at 96, 144 and 192 dpi, not at 120 dpi"},
        {"too wide at every scale",
         {130, 131, 132, 133},
         "SETUPDLG control 5118: the text needs 130 x 13 pixels in its font at 96 dpi, the "
         "control has 120 x 16; it fits at no scale (96, 120, 144 and 192 dpi)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Finding> findings = Reported(Measured(c.widths, 120));
        if (c.expected == nullptr) {
            EXPECT_TRUE(findings.empty());
            continue;
        }
        ASSERT_EQ(1u, findings.size());
        EXPECT_EQ(7, findings[0].line);
        EXPECT_EQ(c.expected, findings[0].text);
    }
}

// A measurement goes from the process of its scale to the check as a line, whole.
TEST(FitReportTest, MeasurementCrossesAsALine) {
    TextFit fit;
    fit.line = 42;
    fit.dialog = "PROGRESSDLG";
    fit.control = 65535;
    fit.neededWidth = 301;
    fit.neededHeight = 26;
    fit.roomWidth = 300;
    fit.roomHeight = 13;
    fit.fits = false;
    const std::string line = WriteFit(fit);
    EXPECT_EQ("fit\t42\tPROGRESSDLG\t65535\t0\t301\t26\t300\t13", line);
    TextFit read;
    ASSERT_TRUE(ReadFit(line, read));
    EXPECT_EQ(WriteFit(fit), WriteFit(read));
    EXPECT_FALSE(ReadFit("scale\t144", read));
}

}  // namespace
