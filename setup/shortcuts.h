// Desktop and Start-menu shortcuts and the program group.
#ifndef VEXLOR_SETUP_SHORTCUTS_H
#define VEXLOR_SETUP_SHORTCUTS_H

#include "setup/setup_options.h"

// Creates or removes the shortcuts by the record: on the NT family in the
// folders of all users, removing what an earlier version left in the user's own
// folders for each choice that is off; on the 9x family in the user's. When the
// program group is on and programToStart is given (kPathSize bytes), the
// group's folder is stored there.
void ApplyShortcuts(const SetupOptions& options, char* programToStart);

// Saves a shell link to target at linkPath; description may be null. A link path
// that does not fit the shell's path limit is refused rather than saved cut.
bool CreateShortcut(const char* target, const char* linkPath, const char* description);

// Deletes the shortcuts that setup makes in a program group, by their names in
// the current language, then the folder when nothing else is left in it: what
// the user put there stays, and so does every shortcut whose name is no longer
// known (after a change of language). True when the folder went.
bool RemoveGroup(const char* groupPath);

#endif
