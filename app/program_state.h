// Program-wide state of one run, owned by the entry point.
#ifndef VEXLOR_APP_PROGRAM_STATE_H
#define VEXLOR_APP_PROGRAM_STATE_H

#include <windows.h>

#include "support/text.h"

// Set by the silent switch: no confirmation, dialogs confirm themselves.
extern bool SilentMode;
// Filled by setup with the program group's folder, opened after the completion dialog.
extern char ProgramToStart[kPathSize];
// Set by a confirmed setup that took at least one archive type.
extern bool ArchiveTypesTaken;
extern HICON ApplicationIcon;
// The completion dialog's bold line: made by the dialog from its own font.
extern HFONT BoldFont;

#endif
