// The size of an installation as the system's list of programs shows it.
#ifndef VEXLOR_SETUP_INSTALLATION_SIZE_H
#define VEXLOR_SETUP_INSTALLATION_SIZE_H

#include <windows.h>

// The kilobytes, rounded up, of the files named in the list of installed files
// beside the program that exist, taken by the rules the uninstall removes them
// by. False when the list cannot be read.
bool MeasureInstallation(const char* programPath, DWORD* kilobytes);

#endif
