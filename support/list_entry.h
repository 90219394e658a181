// Reading the list of installed files "Uninstall.lst": one entry per line, each
// relative to the installation folder. Plain text processing, without Windows.
#ifndef VEXLOR_SUPPORT_LIST_ENTRY_H
#define VEXLOR_SUPPORT_LIST_ENTRY_H

#include <stdio.h>

// The list of installed files, in the installation folder.
const char kListName[] = "Uninstall.lst";

// The line buffer: a line of more bytes than this less one does not name an entry.
const int kListLineSize = 2048;

// Reads the next entry into line (kListLineSize bytes): line end and trailing
// blanks and tabs removed, leading ones kept, empty lines skipped. A line too
// long for the buffer is passed over whole, since any piece of it would name
// another file. False at the end of the list.
bool ReadListEntry(FILE* list, char* line, int size);

// False for an entry that names a place of its own rather than one inside the
// installation folder: a rooted path, a drive or a UNC path.
bool IsRelativeEntry(const char* entry);

#endif
