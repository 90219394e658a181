// The completion dialog "DONEDLG" shown after a confirmed setup.
#ifndef VEXLOR_SETUP_DONE_DIALOG_H
#define VEXLOR_SETUP_DONE_DIALOG_H

#include <windows.h>

// Always ends with 1.
INT_PTR CALLBACK DoneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
