// The record of the user's integration choices, its persistence under the
// settings key and its transfer to and from the setup dialog's check boxes.
#ifndef VEXLOR_SETUP_SETUP_OPTIONS_H
#define VEXLOR_SETUP_SETUP_OPTIONS_H

#include <windows.h>

const int kOptionCount = 26;
const int kArchiveTypeCount = 14;  // flags 0 to 13 follow the archive type table

// Flags 14 to 19 are reserved and read by nothing.
enum OptionFlag {
    kDesktopShortcutFlag = 20,
    kStartMenuShortcutFlag = 21,
    kProgramGroupFlag = 22,
    kShellExtensionFlag = 23,
    kCascadedMenuFlag = 24,
    kMenuIconsFlag = 25,
};

// Every flag is 1 (on) or 0 (off). A value-initialised record has all flags off,
// which is the record the uninstall hands to the registration routines.
struct SetupOptions {
    unsigned char Flags[kOptionCount];
};

void LoadSetupOptions(SetupOptions& options);
void SaveSetupOptions(const SetupOptions& options);
void ReadOptionsFromDialog(HWND dialog, SetupOptions& options);
void ShowOptionsInDialog(HWND dialog, const SetupOptions& options);
void SelectAllArchiveTypes(HWND dialog);
void EnableDlgItem(HWND dialog, int id, unsigned char enable);

#endif
