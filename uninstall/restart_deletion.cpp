#include "uninstall/restart_deletion.h"

#include <windows.h>

#include "registry/registry.h"
#include "support/changes.h"
#include "support/characters.h"
#include "support/file.h"
#include "support/file_changes.h"
#include "support/inline_helper.h"
#include "support/strings.h"
#include "support/system.h"
#include "support/text.h"
#include "uninstall/wininit_text.h"

namespace {

// Where the NT family keeps what it carries out at the next restart.
const char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const char kPendingOperationsValue[] = "PendingFileRenameOperations";
const char kNtPathPrefix[] = "\\??\\";

INLINE_HELPER bool GetWininitPath(char* path, int size) {
    return GetWindowsFolder(path, size) && AppendText(path, size, "wininit.ini");
}

// The whole file, or an empty text when there is none yet; false when it cannot
// be read whole (too large, or holding a NUL byte), so that it is left alone.
bool ReadWininit(const char* path, char* text, int size) {
    text[0] = '\0';
    File file;
    if (!file.OpenExisting(path, nullptr, true, false)) {
        return GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
    }
    int length = 0;
    for (int read = 1; read > 0 && length < size - 1; length += read) {
        read = file.Read(text + length, size - 1 - length);
        if (read < 0) {
            return false;
        }
    }
    text[length] = '\0';
    // A file that fills the buffer is whole only when nothing follows.
    char beyond;
    return (length < size - 1 || file.Read(&beyond, 1) == 0) && TextLength(text) == length;
}

// Whether a deletion is recorded for the next restart: a run that repeats one
// that was cut off finds some recorded already, and records each only once.
enum class Recorded { No, Now, Before };

Recorded ScheduleInWininit(const char* fullName) {
    char shortName[kPathSize];
    DWORD length = GetShortPathNameA(fullName, shortName, sizeof(shortName));
    if (length == 0 || length >= sizeof(shortName)) {
        CopyText(shortName, sizeof(shortName), fullName);
    }
    char path[kPathSize];
    static char text[kWininitSize];
    if (!GetWininitPath(path, sizeof(path))) {
        return Recorded::No;
    }
    RecoverReplacedFile(path);
    if (!ReadWininit(path, text, sizeof(text))) {
        return Recorded::No;
    }
    if (HasRenameLine(text, shortName)) {
        return Recorded::Before;
    }
    if (!AddRenameLine(text, sizeof(text), shortName)) {
        return Recorded::No;
    }
    return ReplaceFileContents(path, text, TextLength(text)) ? Recorded::Now : Recorded::No;
}

// True when the operations pending at the next restart delete the name. They
// are pairs of "\\??\\" and a full name, then its new name, empty for a
// deletion. A list too long to read is not searched: the deletion is then
// recorded again, which the restart carries out once.
bool IsPendingDeletion(const char* fullName) {
    static char pending[kMaxCopiedValue + 2];
    DWORD size = GetRegBinary(HKEY_LOCAL_MACHINE, kSessionManagerKey, kPendingOperationsValue,
                              pending, kMaxCopiedValue);
    // Terminated twice, so that a list cut short still ends its last pair.
    pending[size] = '\0';
    pending[size + 1] = '\0';
    const int prefixLength = TextLength(kNtPathPrefix);
    for (const char* source = pending; *source != '\0';) {
        const char* target = source + TextLength(source) + 1;
        if (*target == '\0' && StartsWith(source, kNtPathPrefix) &&
            CompareNames(source + prefixLength, fullName) == 0) {
            return true;
        }
        if (target >= pending + size) {
            break;
        }
        source = target + TextLength(target) + 1;
    }
    return false;
}

Recorded ScheduleOnNt(const char* fullName) {
    if (IsPendingDeletion(fullName)) {
        return Recorded::Before;
    }
    if (!MoveFileExA(fullName, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        return Recorded::No;
    }
    // The system records it in the registry.
    NoteRootWritten(HKEY_LOCAL_MACHINE);
    return Recorded::Now;
}

}  // namespace

bool ScheduleDeletion(const char* fullName) {
    Recorded recorded =
        WinNtMajorVersion() != 0 ? ScheduleOnNt(fullName) : ScheduleInWininit(fullName);
    if (recorded == Recorded::Now) {
        NoteChange(Change::DeletionScheduled, fullName);
    }
    return recorded != Recorded::No;
}

void FinishWininitRewrite() {
    char path[kPathSize];
    if (WinNtMajorVersion() == 0 && GetWininitPath(path, sizeof(path))) {
        RecoverReplacedFile(path);
    }
}
