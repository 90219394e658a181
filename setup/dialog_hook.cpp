#include "setup/dialog_hook.h"

#include "lang/dialog_localizer.h"
#include "lang/language_resources.h"
#include "resources/resource_ids.h"

#include "support/system.h"
#include "support/text.h"

namespace {

const char kHelpFile[] = "vexlor.hlp";

void ShowHelp(HWND dialog, DWORD helpContext) {
    if (helpContext != kNoHelpContext) {
        ShowHelpFile(dialog, HELP_CONTEXT, helpContext);
    }
}

}  // namespace

void ShowHelpFile(HWND dialog, UINT command, DWORD data) {
    // By its full path: the help engine looks for a bare name along the current
    // folder and PATH.
    char path[kPathSize];
    if (PathBesideProgram(kHelpFile, path, sizeof(path))) {
        WinHelpA(dialog, path, command, data);
    }
}

void SetRtlLayout(const LanguageResources& language, HWND window) {
    if (language.RightToLeft) {
        LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
        SetWindowLongPtrA(window, GWL_EXSTYLE, style | WS_EX_LAYOUTRTL);
    }
}

void DialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM, DWORD helpContext,
                const char* templateName, const ResourceBytes* dialogTemplate) {
    switch (message) {
        // Sent once for DS_SETFONT templates before any control exists, so that
        // the controls are created mirrored.
        case WM_SETFONT:
            SetRtlLayout(Language, dialog);
            break;
        case WM_INITDIALOG:
            LocalizeDialog(dialog, templateName, false, dialogTemplate);
            break;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_HELP_BUTTON) {
                ShowHelp(dialog, helpContext);
            }
            break;
        case WM_HELP:
            ShowHelp(dialog, helpContext);
            break;
    }
}
