// The text of the clean-up script that removes the program file and the
// installation folder after the program has exited. Plain text processing,
// without Windows, so that it can be checked on its own.
#ifndef VEXLOR_UNINSTALL_CLEANUP_SCRIPT_TEXT_H
#define VEXLOR_UNINSTALL_CLEANUP_SCRIPT_TEXT_H

#include "support/text.h"

// A path of up to kPathSize-1 bytes with every "%" doubled.
const int kScriptPathSize = 2 * kPathSize;
// Room for a piece of the script that holds four such paths and its fixed text.
const int kScriptPieceSize = 4 * kScriptPathSize + 128;
// The retry block is written this many times.
const int kScriptRetryCount = 5;

// The paths as the script must name them, already in the interpreter's code page.
struct CleanupScriptPaths {
    const char* programPath;
    const char* listPath;  // the list of installed files, which goes before the folder
    const char* folderPath;
    const char* scriptPath;
    // The folder of its own that holds the script, which the script removes at
    // its end; null when the script lies in the shared temp folder.
    const char* scriptFolder;
};

// The command interpreter expands "%" even inside double quotes, so every "%"
// of a path is doubled; false (and an empty dest) when the result does not fit.
bool EscapeScriptPath(char* dest, int size, const char* path);

// Line 1, which starts a second copy of the program that waits while this one
// exits; on the 9x family through "start /wait". Each Build function fills dest
// (at least kScriptPieceSize bytes) and returns false when a path does not fit,
// in which case no script must be written.
bool BuildScriptStart(char* dest, int size, const char* programPath, bool ntFamily);
// The four lines that try to delete the program file and the list of
// installed files and to remove the folder.
bool BuildScriptRetryBlock(char* dest, int size, const CleanupScriptPaths& paths);
// The last three lines: the notice when the program file survived, then the
// script deletes itself and its own folder; no line end after the last line.
bool BuildScriptEnd(char* dest, int size, const CleanupScriptPaths& paths);

#endif
