#include "app/program_state.h"

bool SilentMode = false;
char ProgramToStart[kPathSize] = "";
HICON ApplicationIcon = nullptr;
HFONT BoldFont = nullptr;
