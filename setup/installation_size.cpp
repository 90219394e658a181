#include "setup/installation_size.h"

#include <stdio.h>
#include <string.h>

#include "support/characters.h"
#include "support/entry_name.h"
#include "support/list_entry.h"
#include "support/text.h"

namespace {

const unsigned long long kKilobyte = 1024;

// The bytes of a file; 0 for a folder or what does not exist. A name with a
// wildcard names no file, though FindFirstFileA would match others with it.
unsigned long long FileSize(const char* fullName) {
    if (strpbrk(fullName, "*?") != nullptr) {
        return 0;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(fullName, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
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
    AppendSeparator(folder, sizeof(folder));
    if (!FormatText(listPath, sizeof(listPath), "%s%s", folder, kListName)) {
        return false;
    }
    FILE* list = fopen(listPath, "rb");
    if (list == nullptr) {
        return false;
    }
    unsigned long long bytes = 0;
    char line[kListLineSize];
    char fullName[kPathSize];
    while (ReadListEntry(list, line, sizeof(line))) {
        if (ResolveEntry(folder, line, fullName, sizeof(fullName))) {
            bytes += FileSize(fullName);
        }
    }
    fclose(list);
    unsigned long long rounded = (bytes + kKilobyte - 1) / kKilobyte;
    *kilobytes = rounded > MAXDWORD ? MAXDWORD : static_cast<DWORD>(rounded);
    return true;
}
