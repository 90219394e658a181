// What the translator's check says of the texts that do not fit their controls
// at some display scale, from the measurements of each scale. Plain text
// processing without Windows: each scale is measured by a process of its own,
// which hands its measurements over as lines of text.
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_FIT_REPORT_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_FIT_REPORT_H

#include <string>
#include <vector>

#include "tools/lang_template/language_file_check.h"

// The display scales at which every text must fit, in dots per inch: 100, 125,
// 150 and 200 percent.
const int kCheckedScales[] = {96, 120, 144, 192};
const int kScaleCount = sizeof(kCheckedScales) / sizeof(kCheckedScales[0]);

// A translated text as measured at one scale, in pixels.
struct TextFit {
    int line = 0;  // of its entry
    std::string dialog;
    int control = 0;
    long neededWidth = 0;  // by the text, in its control's font
    long neededHeight = 0;
    long roomWidth = 0;  // in the control
    long roomHeight = 0;
    bool fits = true;
};

// One line per text, and back.
std::string WriteFit(const TextFit& fit);
bool ReadFit(const std::string& line, TextFit& fit);

// Reports, at the line of its entry, every text that does not fit at one of the
// scales or more, with its size at the first such scale and the scales at which
// it fits; byScale holds the measurements in the order of kCheckedScales.
void ReportFits(const std::vector<std::vector<TextFit>>& byScale, LanguageFileCheck& check);

#endif
