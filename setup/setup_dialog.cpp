/*
 * Runs the setup dialog. WM_INITDIALOG fills the check boxes from the saved choices, and
 * WM_COMMAND sends each button to its handler. Confirming reads the boxes into a fresh record and
 * records in ArchiveTypesTaken whether any archive type is ticked. It then saves the record,
 * applies it with ProgramToStart and ends the dialog with 1; cancelling ends it with 0. In silent
 * mode the dialog confirms itself during initialisation, so no input is needed.
 */
#include "setup/setup_dialog.h"

#include <richedit.h>

#include "app/program_state.h"
#include "lang/language_library.h"
#include "resources/resource_ids.h"
#include "setup/apply_setup.h"
#include "setup/context_items_dialog.h"
#include "setup/dialog_hook.h"
#include "setup/setup_options.h"
#include "support/inline_helper.h"

namespace {

const char kTemplateName[] = "SETUPDLG";

void InitSetupDialog(HWND dialog) {
    // Value-initialised, so every flag starts off before the saved values are loaded.
    SetupOptions options = {};
    LoadSetupOptions(options);
    ShowOptionsInDialog(dialog, options);
    SetForegroundWindow(dialog);
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ApplicationIcon));
    // Paints the rich edit explanation in the button face colour.
    SendDlgItemMessageA(dialog, IDC_EXPLANATION, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
    if (SilentMode) {
        // Sent, not posted: the confirmation has ended the dialog when this returns.
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
}

// True when any of the first kArchiveTypeCount flags is set. For example, only flag 3 on gives
// true, and no type ticked gives false.
bool TakesArchiveType(const SetupOptions& options) {
    for (int flag = 0; flag < kArchiveTypeCount; ++flag) {
        if (options.Flags[flag] != 0) {
            return true;
        }
    }
    return false;
}

void ConfirmSetup(HWND dialog) {
    SetupOptions options = {};
    ReadOptionsFromDialog(dialog, options);
    // Set before SaveSetupOptions and ApplySetup run, and taken from the boxes as confirmed.
    ArchiveTypesTaken = TakesArchiveType(options);
    SaveSetupOptions(options);
    ApplySetup(options, ProgramToStart);
    EndDialog(dialog, 1);
}

// Re-showing the record the boxes hold enables 5119 and 5120 to match 5118 and
// leaves every check mark as the user set it.
void FollowShellExtensionBox(HWND dialog) {
    SetupOptions options = {};
    ReadOptionsFromDialog(dialog, options);
    ShowOptionsInDialog(dialog, options);
}

INLINE_HELPER void OnCommand(HWND dialog, int id) {
    switch (id) {
        case IDOK:
            ConfirmSetup(dialog);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        case IDC_SHELL_EXTENSION:
            FollowShellExtensionBox(dialog);
            break;
        case IDC_SELECT_ALL:
            SelectAllArchiveTypes(dialog);
            break;
        case IDC_CONTEXT_ITEMS:
            ShowContextItemsDialog(dialog);
            break;
    }
}

}  // namespace

INT_PTR ShowContextItemsDialog(HWND owner) {
    return DialogBoxParamA(ResourceModule, "CONTEXTITEMS", owner, ContextItemsDialogProc, 0);
}

INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogHook(dialog, message, wParam, lParam, kSetupHelpContext, kTemplateName);
    switch (message) {
        case WM_INITDIALOG:
            InitSetupDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            // The low word of wParam holds the id of the control or button that sent the command.
            OnCommand(dialog, LOWORD(wParam));
            return TRUE;
    }
    return FALSE;
}
