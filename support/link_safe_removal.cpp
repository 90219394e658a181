#include "support/link_safe_removal.h"

#include <winternl.h>

#include "support/changes.h"
#include "support/system.h"
#include "support/system_library.h"

namespace {

// Reparse points, and with them symbolic links and junctions, came with NT 5.0.
const int kFirstReparsePointVersion = 5;

typedef NTSTATUS(NTAPI SetInformationFunction)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG,
                                               FILE_INFORMATION_CLASS);

// Marks the entry of the handle for deletion, which takes place when the handle
// is closed. Every NT has the call, in ntdll, which every process has loaded.
bool MarkForDeletion(HANDLE entry) {
    auto setInformation = reinterpret_cast<SetInformationFunction*>(
        FindFunction(GetModuleHandleA("ntdll.dll"), "NtSetInformationFile"));
    if (setInformation == nullptr) {
        return false;
    }
    IO_STATUS_BLOCK status;
    FILE_DISPOSITION_INFORMATION disposition = {TRUE};
    return setInformation(entry, &status, &disposition, sizeof(disposition),
                          FileDispositionInformation) >= 0;
}

}  // namespace

EntryRemoval RemovalOf(DWORD attributes, EntryKind meant) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return EntryRemoval::Delete;
    }
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder != (meant == EntryKind::Folder)) {
        return EntryRemoval::Keep;
    }
    return folder ? EntryRemoval::EmptyThenDelete : EntryRemoval::Delete;
}

DWORD EntryItselfFlag() {
    return WinNtMajorVersion() >= kFirstReparsePointVersion ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
}

bool RemoveEntryItself(const char* name, EntryKind meant, FolderEmptier emptyFolder) {
    // No sharing of the deletion: while the handle is open, no one else can
    // rename or delete the entry.
    HANDLE entry = CreateFileA(name, DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | EntryItselfFlag(), nullptr);
    if (entry == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    EntryRemoval removal = EntryRemoval::Keep;
    if (GetFileInformationByHandle(entry, &information)) {
        removal = RemovalOf(information.dwFileAttributes, meant);
    }
    if (removal == EntryRemoval::EmptyThenDelete && emptyFolder != nullptr) {
        emptyFolder(name);
    }
    // A folder that is not empty yet is refused here and stays.
    bool removed = removal != EntryRemoval::Keep && MarkForDeletion(entry);
    removed = CloseHandle(entry) && removed;
    if (removed) {
        NoteChange((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                       ? Change::FolderRemoved
                       : Change::FileDeleted,
                   name);
    }
    return removed;
}
