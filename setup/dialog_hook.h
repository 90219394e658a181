// The common front end of the program's dialog procedures: right-to-left layout,
// translation of the dialog's texts and context help.
#ifndef VEXLOR_SETUP_DIALOG_HOOK_H
#define VEXLOR_SETUP_DIALOG_HOOK_H

#include <windows.h>

class LanguageResources;
struct ResourceBytes;

// Help contexts of the dialogs in "vexlor.hlp"; 0 means the dialog has no topic.
const DWORD kSetupHelpContext = 4288;
const DWORD kContextItemsHelpContext = 4976;
const DWORD kNoHelpContext = 0;

// Every dialog procedure passes each message here first; the procedure then goes on with its
// own handling of the same message. A dialog made from a template in memory passes that
// template, which its texts' keys come from.
void DialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD helpContext,
                const char* templateName, const ResourceBytes* dialogTemplate = nullptr);
// Hands the command (HELP_CONTEXT, HELP_FINDER) to the help engine for the help
// file beside the program.
void ShowHelpFile(HWND dialog, UINT command, DWORD data);
// A check box's mark, through the box's own messages.
inline void CheckBox(HWND dialog, int id, bool checked) {
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
inline bool IsBoxChecked(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) != BST_UNCHECKED;
}
// Adds WS_EX_LAYOUTRTL to the window when the language is written right to left.
void SetRtlLayout(const LanguageResources& language, HWND window);

#endif
