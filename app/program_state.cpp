/*
 * Defines the program-wide state of one run, with its starting values.
 */
#include "app/program_state.h"

bool SilentMode = false;
char ProgramToStart[kPathSize] = "";
bool ArchiveTypesTaken = false;
HICON ApplicationIcon = nullptr;
HFONT BoldFont = nullptr;
