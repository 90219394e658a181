#include "uninstall/remove_registrations.h"

#include <windows.h>

#include "registry/registry.h"
#include "setup/archive_types.h"
#include "setup/associations.h"
#include "setup/program_registration.h"
#include "setup/setup_options.h"
#include "setup/shell_extension.h"
#include "setup/shortcuts.h"

namespace {

enum class KeyRemoval { Tree, SingleKey };

struct RegisteredKey {
    HKEY root;
    const char* keyPath;
    KeyRemoval removal;
};

// The program identifier trees follow the apply routines, which first remove the
// associations and handler keys that point into them. The records of the
// extensions' previous owners go after them: handing the extensions back reads
// them, and an earlier version's in the settings key.
const RegisteredKey kRegisteredKeys[] = {
    {kMachineClasses, kArchiveProgId, KeyRemoval::Tree},
    {kMachineClasses, kZipProgId, KeyRemoval::Tree},
    {kMachineClasses, kRecoveryProgId, KeyRemoval::Tree},
    {kMachineClasses, kApplicationKey, KeyRemoval::Tree},
    // A single key: on the NT family an entry that another program extended stays.
    {HKEY_LOCAL_MACHINE, kUninstallKey, KeyRemoval::SingleKey},
    {HKEY_LOCAL_MACHINE, kAppPathKey, KeyRemoval::SingleKey},
    {HKEY_LOCAL_MACHINE, kSettingsKey, KeyRemoval::Tree},
    {HKEY_CURRENT_USER, "", KeyRemoval::Tree},
};

void DeleteRegisteredKeys() {
    for (const RegisteredKey& key : kRegisteredKeys) {
        if (key.removal == KeyRemoval::Tree) {
            DeleteRegTree(key.root, key.keyPath);
        } else {
            DeleteRegKey(key.root, key.keyPath);
        }
    }
}

}  // namespace

void RemoveRegistrations() {
    const SetupOptions allOff = {};
    ApplyAssociations(allOff);
    HandBackRecoveryExtension();
    ApplyShellExtension(allOff);
    ApplyShortcuts(allOff, nullptr);
    RemoveCapabilities();
    DeleteRegisteredKeys();
    // Last, once every class key is gone.
    NotifyClassesChanged();
}
