// Whether the translated texts fit their controls: each dialog is created from
// the program's own resources and localised by the program's own code, size
// entry included, and each text is measured in its control's font.
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_DIALOG_FIT_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_DIALOG_FIT_H

#include <windows.h>

#include "lang/language_resources.h"
#include "tools/lang_template/language_file_check.h"

// Reports, at the line of its entry, every translated text that does not fit.
void CheckDialogsFit(HINSTANCE instance, const LanguageResources& language,
                     LanguageFileCheck& check);

#endif
