#include "setup/context_items_dialog.h"

#include "registry/registry.h"
#include "resources/resource_ids.h"
#include "setup/dialog_hook.h"

const char kMenuItemsKey[] = "Setup\\MenuItems";

const int kMenuItemBoxes[kMenuItemCount] = {
    IDC_FIRST_MENU_ITEM + 0, IDC_FIRST_MENU_ITEM + 1,  IDC_FIRST_MENU_ITEM + 2,
    IDC_FIRST_MENU_ITEM + 3, IDC_FIRST_MENU_ITEM + 4,  IDC_FIRST_MENU_ITEM + 5,
    IDC_FIRST_MENU_ITEM + 6, IDC_FIRST_MENU_ITEM + 7,  IDC_FIRST_MENU_ITEM + 8,
    IDC_FIRST_MENU_ITEM + 9, IDC_FIRST_MENU_ITEM + 10,
};

const char* const kMenuItemNames[kMenuItemCount] = {
    "ExtrTo", "ExtrHere", "Extr",     "ExtrSep", "OpenSFX", "AddTo",
    "AddArc", "EmailArc", "EmailOpt", "Test",    "Convert",
};

const unsigned char kMenuItemDefaults[kMenuItemCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};

namespace {

const char kTemplateName[] = "CONTEXTITEMS";

// Any stored number but 0 shows the command: a box handed another number would show
// a third state, or none defined, and save it back as it came.
void ShowMenuItems(HWND dialog) {
    for (int i = 0; i < kMenuItemCount; ++i) {
        DWORD shown = GetSettingDword(kMenuItemsKey, kMenuItemNames[i], kMenuItemDefaults[i]);
        CheckBox(dialog, kMenuItemBoxes[i], shown != 0);
    }
}

void SaveMenuItems(HWND dialog) {
    for (int i = 0; i < kMenuItemCount; ++i) {
        bool shown = IsBoxChecked(dialog, kMenuItemBoxes[i]);
        SetSettingDword(kMenuItemsKey, kMenuItemNames[i], shown ? 1 : 0);
    }
}

}  // namespace

INT_PTR CALLBACK ContextItemsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogHook(dialog, message, wParam, lParam, kContextItemsHelpContext, kTemplateName);
    switch (message) {
        // Handled here, so that the default handling does not pass F1 on to the
        // owner, the setup dialog, which would open its own topic as well.
        case WM_HELP:
            return TRUE;
        case WM_INITDIALOG:
            ShowMenuItems(dialog);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    SaveMenuItems(dialog);
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}
