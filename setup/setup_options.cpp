#include "setup/setup_options.h"

void LoadSetupOptions(SetupOptions&) {}
void SaveSetupOptions(const SetupOptions&) {}
void ReadOptionsFromDialog(HWND, SetupOptions&) {}
void ShowOptionsInDialog(HWND, const SetupOptions&) {}
void SelectAllArchiveTypes(HWND) {}
void EnableDlgItem(HWND dialog, int id, unsigned char enable) {
    EnableWindow(GetDlgItem(dialog, id), enable != 0);
}
