#include "uninstall/restart_deletion.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "support/changes.h"
#include "support/characters.h"
#include "support/file_changes.h"
#include "support/system.h"
#include "support/text.h"
#include "uninstall/wininit_text.h"

namespace {

bool GetWininitPath(char* path, int size) {
    UINT length = GetWindowsDirectoryA(path, static_cast<UINT>(size));
    if (length == 0 || length >= static_cast<UINT>(size)) {
        return false;
    }
    AppendSeparator(path, size);
    return AppendText(path, size, "wininit.ini");
}

// The whole file, or an empty text when there is none yet; false when it cannot
// be read whole (too large, or holding a NUL byte), so that it is left alone.
bool ReadWininit(const char* path, char* text, int size) {
    text[0] = '\0';
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
    }
    size_t length = fread(text, 1, size - 1, file);
    bool whole = feof(file) != 0;
    fclose(file);
    text[length] = '\0';
    return whole && strlen(text) == length;
}

bool ScheduleInWininit(const char* fullName) {
    char shortName[kPathSize];
    DWORD length = GetShortPathNameA(fullName, shortName, sizeof(shortName));
    if (length == 0 || length >= sizeof(shortName)) {
        CopyText(shortName, sizeof(shortName), fullName);
    }
    char path[kPathSize];
    static char text[kWininitSize];
    if (!GetWininitPath(path, sizeof(path))) {
        return false;
    }
    RecoverReplacedFile(path);
    return ReadWininit(path, text, sizeof(text)) && AddRenameLine(text, sizeof(text), shortName) &&
           ReplaceFileContents(path, text);
}

}  // namespace

bool ScheduleDeletion(const char* fullName) {
    bool scheduled = WinNtMajorVersion() != 0
                         ? MoveFileExA(fullName, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0
                         : ScheduleInWininit(fullName);
    if (scheduled) {
        NoteChange(Change::DeletionScheduled, fullName);
    }
    return scheduled;
}

void FinishWininitRewrite() {
    char path[kPathSize];
    if (WinNtMajorVersion() == 0 && GetWininitPath(path, sizeof(path))) {
        RecoverReplacedFile(path);
    }
}
