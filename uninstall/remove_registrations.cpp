#include "uninstall/remove_registrations.h"

#include <windows.h>
#include <shlobj.h>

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
// associations and handler keys that point into them. The settings key goes last:
// handing the extensions back reads the previous owners from it.
const RegisteredKey kRegisteredKeys[] = {
    {HKEY_CLASSES_ROOT, kArchiveProgId, KeyRemoval::Tree},
    {HKEY_CLASSES_ROOT, kZipProgId, KeyRemoval::Tree},
    {HKEY_CLASSES_ROOT, kRecoveryProgId, KeyRemoval::Tree},
    // A single key: on the NT family an entry that another program extended stays.
    {HKEY_LOCAL_MACHINE, kUninstallKey, KeyRemoval::SingleKey},
    {HKEY_LOCAL_MACHINE, kAppPathKey, KeyRemoval::SingleKey},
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
    const bool handedBack = ApplyAssociations(allOff);
    if (HandBackRecoveryExtension() || handedBack) {
        // Explorer takes up the handed-back associations before the call
        // returns; without a change it has nothing to take up, and the wait
        // would be most of the removal's time.
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
    }
    ApplyShellExtension(allOff);
    ApplyShortcuts(allOff, nullptr);
    DeleteRegisteredKeys();
}
