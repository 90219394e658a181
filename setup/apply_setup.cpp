/*
 * Applies a record of setup choices by calling each registration and shortcut step in turn; no
 * step's result decides whether the next runs.
 */
#include "setup/apply_setup.h"

#include "setup/associations.h"
#include "setup/program_registration.h"
#include "setup/shell_extension.h"
#include "setup/shortcuts.h"

void ApplySetup(const SetupOptions& options, char* programToStart) {
    WriteAppPath();
    ApplyShellExtension(options);
    ApplyAssociations(options);
    WriteProgIds();
    ApplyShortcuts(options, programToStart);
    WriteUninstallEntry();
    // Last, once every class key is in place.
    NotifyClassesChanged();
}
