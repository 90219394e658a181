// The setup dialog "SETUPDLG" and the fixed sequence that applies its choices.
#ifndef VEXLOR_SETUP_SETUP_DIALOG_H
#define VEXLOR_SETUP_SETUP_DIALOG_H

#include <windows.h>

// Ends with 1 when the setup was confirmed (choices saved and applied), 0 when cancelled.
INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
