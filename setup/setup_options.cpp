#include "setup/setup_options.h"

#include "registry/registry.h"
#include "resources/resource_ids.h"
#include "setup/archive_types.h"
#include "setup/associations.h"
#include "setup/dialog_hook.h"
#include "support/inline_helper.h"

namespace {

const char kChosenValue[] = "Set";
const DWORD kArchiveTypeDefault = 1;
const int kIsoRow = 12;
// The owner of ".iso" as read for the ISO rule; a longer one counts as none.
const int kIsoOwnerSize = 80;

// The choices that follow the archive types, each with its box and its saved value.
struct SavedChoice {
    int flag;
    int box;
    const char* keyPath;
    const char* valueName;
    DWORD absent;
};

const SavedChoice kSavedChoices[] = {
    {kDesktopShortcutFlag, IDC_DESKTOP_LINK, "Setup\\Links", "Desktop", 0},
    {kStartMenuShortcutFlag, IDC_STARTMENU_LINK, "Setup\\Links", "StartMenu", 0},
    {kProgramGroupFlag, IDC_PROGRAM_GROUP, "Setup\\Links", "Programs", 1},
    {kShellExtensionFlag, IDC_SHELL_EXTENSION, "Setup", "ShellExt", 1},
    {kCascadedMenuFlag, IDC_CASCADED_MENU, "Setup", "CascadedMenu", 0},
    {kMenuIconsFlag, IDC_MENU_ICONS, "Setup", "MenuIcons", 1},
};

unsigned char AsFlag(DWORD number) {
    return number != 0 ? 1 : 0;
}

INLINE_HELPER bool FormatTypeKey(int row, char* keyPath, int size) {
    char extension[kExtensionSize];
    PrimaryExtension(row, extension, sizeof(extension));
    return FormatSetupKey(extension, keyPath, size);
}

// ISO images are often owned by a burning program: unless Vexlor already has
// ".iso", an owner with a name keeps it.
bool IsoBelongsToOther() {
    char extension[kExtensionSize];
    char owner[kIsoOwnerSize];
    PrimaryExtension(kIsoRow, extension, sizeof(extension));
    if (IsAssociated(extension)) {
        return false;
    }
    GetRegString(kMachineClasses, extension, "", owner, "", sizeof(owner));
    return owner[0] != '\0';
}

}  // namespace

void LoadSetupOptions(SetupOptions& options) {
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        char keyPath[kKeyNameSize];
        FormatTypeKey(row, keyPath, sizeof(keyPath));
        options.Flags[row] = AsFlag(GetSettingDword(keyPath, kChosenValue, kArchiveTypeDefault));
        if (row == kIsoRow && IsoBelongsToOther()) {
            options.Flags[row] = 0;
        }
    }
    for (const SavedChoice& choice : kSavedChoices) {
        options.Flags[choice.flag] =
            AsFlag(GetSettingDword(choice.keyPath, choice.valueName, choice.absent));
    }
}

// Every type's choice is saved, ISO included, so that unchecking ISO holds for
// the next setup as it does for the other types.
void SaveSetupOptions(const SetupOptions& options) {
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        char keyPath[kKeyNameSize];
        FormatTypeKey(row, keyPath, sizeof(keyPath));
        SetSettingDword(keyPath, kChosenValue, AsFlag(options.Flags[row]));
    }
    for (const SavedChoice& choice : kSavedChoices) {
        SetSettingDword(choice.keyPath, choice.valueName, AsFlag(options.Flags[choice.flag]));
    }
}

void ReadOptionsFromDialog(HWND dialog, SetupOptions& options) {
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        options.Flags[row] = IsBoxChecked(dialog, IDC_FIRST_ARCHIVE_BOX + row) ? 1 : 0;
    }
    for (const SavedChoice& choice : kSavedChoices) {
        options.Flags[choice.flag] = IsBoxChecked(dialog, choice.box) ? 1 : 0;
    }
}

void ShowOptionsInDialog(HWND dialog, const SetupOptions& options) {
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        CheckBox(dialog, IDC_FIRST_ARCHIVE_BOX + row, options.Flags[row] != 0);
    }
    for (const SavedChoice& choice : kSavedChoices) {
        CheckBox(dialog, choice.box, options.Flags[choice.flag] != 0);
    }
    // Disabled boxes keep their marks and are still read and saved.
    EnableDlgItem(dialog, IDC_CASCADED_MENU, options.Flags[kShellExtensionFlag]);
    EnableDlgItem(dialog, IDC_MENU_ICONS, options.Flags[kShellExtensionFlag]);
}

void SelectAllArchiveTypes(HWND dialog) {
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        CheckBox(dialog, IDC_FIRST_ARCHIVE_BOX + row, true);
    }
}

void EnableDlgItem(HWND dialog, int id, unsigned char enable) {
    EnableWindow(GetDlgItem(dialog, id), enable != 0);
}
