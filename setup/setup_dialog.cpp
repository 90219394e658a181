#include "setup/setup_dialog.h"

// Until the setup dialog is built, it closes as cancelled: nothing is written.
INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}
