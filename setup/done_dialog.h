// The completion dialog "DONEDLG" shown after a confirmed setup, and the
// starting of a program from it.
#ifndef VEXLOR_SETUP_DONE_DIALOG_H
#define VEXLOR_SETUP_DONE_DIALOG_H

#include <windows.h>

// Always ends with 1.
INT_PTR CALLBACK DoneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Starts the command line (a writable buffer) without waiting; false when no process was made.
bool StartProgram(char* commandLine);
// The quoted path of a file in the current directory: "<folder>\<name>". False when the
// current directory cannot be read or the result would not fit (nothing then names a file).
bool QuotedPathInCurrentFolder(const char* name, char* commandLine, int size);

#endif
