// The fixed sequence that turns a record of choices into registry entries and shortcuts.
#ifndef VEXLOR_SETUP_APPLY_SETUP_H
#define VEXLOR_SETUP_APPLY_SETUP_H

#include "setup/setup_options.h"

// Runs every step whatever the previous ones did. When the program group is on,
// programToStart (kPathSize bytes) receives the group's folder.
void ApplySetup(const SetupOptions& options, char* programToStart);

#endif
