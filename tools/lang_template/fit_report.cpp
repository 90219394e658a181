/*
 * Carries measurements between processes and turns them into findings. WriteFit and ReadFit give
 * each TextFit one tab-separated line that begins with "fit". ReportFits gathers the measurements
 * of every scale by entry line and control. ReportText then reports each text once, with its size
 * at the first scale where it fails and the lists of scales where it fits and where it fails. A
 * text that fits wherever it was measured gives no report.
 */
#include "tools/lang_template/fit_report.h"

#include <stdio.h>

#include <map>
#include <utility>

namespace {

const int kLineSize = 512;
const int kDialogNameSize = 64;

// "96, 120 and 144": the scales whose measurement is as fits says.
std::string ScaleList(const std::vector<const TextFit*>& atScale, bool fits) {
    std::vector<int> scales;
    for (int i = 0; i < kScaleCount; ++i) {
        if (atScale[i] != nullptr && atScale[i]->fits == fits) {
            scales.push_back(kCheckedScales[i]);
        }
    }
    std::string list;
    for (size_t i = 0; i < scales.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == scales.size() ? " and " : ", ") + std::to_string(scales[i]);
    }
    return list;
}

void ReportText(const std::vector<const TextFit*>& atScale, LanguageFileCheck& check) {
    int first = 0;
    // A scale with no measurement counts as no failure.
    while (first < kScaleCount && (atScale[first] == nullptr || atScale[first]->fits)) {
        ++first;
    }
    if (first == kScaleCount) {
        return;
    }
    const TextFit& fit = *atScale[first];
    char report[kLineSize];
    snprintf(report, sizeof(report),
             "%s control %d: the text needs %ld x %ld pixels in its font at %d dpi, the control "
             "has %ld x %ld; ",
             fit.dialog.c_str(), fit.control, fit.neededWidth, fit.neededHeight,
             kCheckedScales[first], fit.roomWidth, fit.roomHeight);
    const std::string fitting = ScaleList(atScale, true);
    const std::string failing = ScaleList(atScale, false);
    // A text failing only at 144 and 192 ends with "it fits at 96 and 120 dpi, not at 144 and 192
    // dpi".
    check.Report(fit.line, report + (fitting.empty() ? "it fits at no scale (" + failing + " dpi)"
                                                     : "it fits at " + fitting + " dpi, not at " +
                                                           failing + " dpi"));
}

}  // namespace

std::string WriteFit(const TextFit& fit) {
    char line[kLineSize];
    // The dialog name must hold no tab, because ReadFit ends that field at the first one.
    snprintf(line, sizeof(line), "fit\t%d\t%s\t%d\t%d\t%ld\t%ld\t%ld\t%ld", fit.line,
             fit.dialog.c_str(), fit.control, fit.fits ? 1 : 0, fit.neededWidth, fit.neededHeight,
             fit.roomWidth, fit.roomHeight);
    return line;
}

bool ReadFit(const std::string& line, TextFit& fit) {
    char dialog[kDialogNameSize] = "";
    int fits = 0;
    // The name field is capped at 63 characters to suit the 64-byte buffer, and a line is accepted
    // only when all eight fields are read.
    if (sscanf(line.c_str(), "fit\t%d\t%63[^\t]\t%d\t%d\t%ld\t%ld\t%ld\t%ld", &fit.line, dialog,
               &fit.control, &fits, &fit.neededWidth, &fit.neededHeight, &fit.roomWidth,
               &fit.roomHeight) != 8) {
        return false;
    }
    fit.dialog = dialog;
    fit.fits = fits != 0;
    return true;
}

void ReportFits(const std::vector<std::vector<TextFit>>& byScale, LanguageFileCheck& check) {
    // Each text by its line and control, with its measurement at each scale.
    std::map<std::pair<int, int>, std::vector<const TextFit*>> texts;
    // When byScale is shorter than kScaleCount, the missing scales stay null and count as
    // unmeasured.
    for (int i = 0; i < kScaleCount && i < static_cast<int>(byScale.size()); ++i) {
        for (const TextFit& fit : byScale[i]) {
            std::vector<const TextFit*>& atScale = texts[{fit.line, fit.control}];
            // This fills a new slot list with nulls and leaves an existing one unchanged. The
            // pointers point into byScale, which outlives the map. The map's key order makes
            // reports come in line order, then control order.
            atScale.resize(kScaleCount, nullptr);
            atScale[i] = &fit;
        }
    }
    for (const auto& text : texts) {
        ReportText(text.second, check);
    }
}
