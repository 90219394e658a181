// Desktop and Start-menu shortcuts and the program group.
#ifndef VEXLOR_SETUP_SHORTCUTS_H
#define VEXLOR_SETUP_SHORTCUTS_H

#include "setup/setup_options.h"

// Creates or removes the shortcuts by the record. When the program group is on
// and programToStart is given (kPathSize bytes), the group's folder is stored there.
void ApplyShortcuts(const SetupOptions& options, char* programToStart);

#endif
