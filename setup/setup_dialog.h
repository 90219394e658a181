// The setup dialog "SETUPDLG": shows the saved choices and, on confirmation,
// saves and applies them and writes the uninstall entry.
#ifndef VEXLOR_SETUP_SETUP_DIALOG_H
#define VEXLOR_SETUP_SETUP_DIALOG_H

#include <windows.h>

// Ends with 1 when the setup was confirmed (choices saved and applied), 0 when cancelled.
INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the context menu items dialog modally over owner; its result is ignored by the caller.
INT_PTR ShowContextItemsDialog(HWND owner);

#endif
