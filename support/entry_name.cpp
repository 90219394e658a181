#include "support/entry_name.h"

#include <windows.h>

#include "support/characters.h"
#include "support/system.h"
#include "support/text.h"
#include "support/list_entry.h"
#include "support/strings.h"

namespace {

// True when fullName begins with folder (up to its separator, in any letter
// case) and names something below it.
bool LiesInside(const char* fullName, const char* folder) {
    int folderLength = TextLength(folder);
    if (TextLength(fullName) <= folderLength ||
        FitCharacters(fullName, folderLength) != folderLength) {
        return false;
    }
    char head[kPathSize];
    CopyText(head, folderLength + 1, fullName);  // cut on purpose, after the folder's length
    if (CompareNames(head, folder) != 0) {
        return false;
    }
    // Whatever follows must be more than separators, or the name is the folder.
    for (const char* rest = fullName + folderLength; *rest != '\0'; ++rest) {
        if (!IsPathSeparator(*rest)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool GetInstallationFolder(const char* programPath, char* folder, int size) {
    // Stepping by characters: a backslash may be the second byte of a
    // double-byte character in the program's own name.
    const char* name = GetNamePart(programPath);
    if (name == programPath) {
        return false;
    }
    int length = static_cast<int>(name - programPath) - 1;
    if (length > 0 && programPath[length - 1] == ':') {
        ++length;
    }
    if (length >= size) {
        return false;
    }
    // Cut on purpose, at the separator.
    CopyText(folder, length + 1, programPath);
    return true;
}

bool ResolveEntry(const char* folder, const char* entry, char* fullName, int size) {
    fullName[0] = '\0';
    char joined[kPathSize];
    if (!IsRelativeEntry(entry) || !FormatText(joined, sizeof(joined), "%s%s", folder, entry)) {
        return false;
    }
    DWORD length = GetFullPathNameA(joined, static_cast<DWORD>(size), fullName, nullptr);
    if (length == 0 || length >= static_cast<DWORD>(size) || !LiesInside(fullName, folder)) {
        fullName[0] = '\0';
        return false;
    }
    return true;
}

bool FormatSpareName(const char* fullName, int number, char* spareName, int size) {
    return FormatText(spareName, size, "%s.%d.tmp", fullName, number);
}

bool FindSpareName(const char* fullName, char* spareName, int size) {
    for (int number = 0; number < kSpareNameCount; ++number) {
        if (!FormatSpareName(fullName, number, spareName, size)) {
            return false;
        }
        if (GetFileAttributesA(spareName) == INVALID_FILE_ATTRIBUTES) {
            break;
        }
    }
    return true;
}
