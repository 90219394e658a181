// Whether the translated texts fit their controls: each dialog is created from
// the program's own resources and localised by the program's own code, size
// entry included, and each text is measured in its control's font. A process
// draws at the display scale it started with, so each scale is measured by a
// process of its own.
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_DIALOG_FIT_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_DIALOG_FIT_H

#include <windows.h>

#include <string>
#include <vector>

#include "lang/language_resources.h"
#include "tools/lang_template/fit_report.h"
#include "tools/lang_template/language_file_check.h"

// The scale this process draws at.
int CurrentScale();

// Every translated dialog text of the file, measured at this process's scale.
std::vector<TextFit> MeasureDialogTexts(HINSTANCE instance, const LanguageResources& language,
                                        const LanguageFileCheck& check);

#endif
