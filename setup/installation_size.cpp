/*
 * Adds up the sizes of the files named in the list of installed files in the program's
 * installation folder and reports the total in kilobytes. MeasureInstallation builds the list's
 * path from that folder and resolves each entry against the same folder. FileSize then measures
 * what the entry names. Entries that do not resolve, folders and files that are gone add nothing.
 */
#include "setup/installation_size.h"

#include "support/characters.h"
#include "support/entry_name.h"
#include "support/list_file.h"
#include "support/text.h"
#include "support/strings.h"

namespace {

const unsigned long long kKilobyte = 1024;

// The bytes of a file; 0 for a folder or what does not exist. A name with a
// wildcard names no file, though FindFirstFileA would match others with it.
unsigned long long FileSize(const char* fullName) {
    if (FindByte(fullName, '*') != nullptr || FindByte(fullName, '?') != nullptr) {
        return 0;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(fullName, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    // Only the first match's data is used, so the search handle is closed at once.
    FindClose(search);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return 0;
    }
    return (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

}  // namespace

bool MeasureInstallation(const char* programPath, DWORD* kilobytes) {
    char folder[kPathSize];
    char listPath[kPathSize];
    if (!GetInstallationFolder(programPath, folder, sizeof(folder))) {
        return false;
    }
    // The folder gets a trailing separator here, before both the list path and each entry are
    // built from it.
    AppendSeparator(folder, sizeof(folder));
    if (!FormatText(listPath, sizeof(listPath), "%s%s", folder, kListName)) {
        return false;
    }
    ListFile list;
    if (!list.Open(listPath)) {
        return false;
    }
    unsigned long long bytes = 0;
    char line[kListLineSize];
    char fullName[kPathSize];
    while (list.ReadEntry(line, sizeof(line))) {
        if (ResolveEntry(folder, line, fullName, sizeof(fullName))) {
            bytes += FileSize(fullName);
        }
    }
    // Rounds up, so a partial kilobyte counts as one: 1025 bytes give (1025 + 1023) / 1024 = 2,
    // and an empty list gives 0. The next line clamps totals above MAXDWORD.
    unsigned long long rounded = (bytes + kKilobyte - 1) / kKilobyte;
    *kilobytes = rounded > MAXDWORD ? MAXDWORD : static_cast<DWORD>(rounded);
    return true;
}
