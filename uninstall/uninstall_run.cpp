#include "uninstall/uninstall_run.h"

#include <windows.h>
#include <stdio.h>

#include "app/program_state.h"
#include "lang/language_library.h"
#include "lang/message_format.h"
#include "lang/messages.h"
#include "support/characters.h"
#include "support/system.h"
#include "support/text.h"
#include "uninstall/cleanup_script.h"
#include "support/entry_name.h"
#include "support/list_entry.h"
#include "uninstall/remove_registrations.h"
#include "uninstall/restart_deletion.h"

namespace {

// The index files the help engine makes beside the help file.
const char* const kHelpIndexFiles[] = {"vexlor.gid", "vexlor.fts"};
const int kListMessageSize = 200;
// Only these attributes keep an entry from being deleted.
const DWORD kBlockingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Lines of the list whose entries are settled (removed, gone or passed over)
// are remembered, up to this many, so that later passes leave them out.
const int kTrackedLines = 64 * 1024;

enum class EntryState { Removed, Missing, Stays };

struct UninstallRun {
    char programPath[kPathSize];
    char folder[kPathSize];  // with its separator
    FILE* list;
    bool restartNeeded;
    unsigned char settled[kTrackedLines / 8];
};

bool IsSettled(const UninstallRun& run, int line) {
    return line < kTrackedLines && (run.settled[line / 8] & (1 << (line % 8))) != 0;
}

void Settle(UninstallRun& run, int line) {
    if (line < kTrackedLines) {
        run.settled[line / 8] |= static_cast<unsigned char>(1 << (line % 8));
    }
}

int ShowMessage(const char* text, UINT style) {
    return MessageBoxA(nullptr, text, GetMessageText(MSG_UNINSTALL_CAPTION),
                       style | MB_SETFOREGROUND);
}

bool Confirmed() {
    return SilentMode ||
           ShowMessage(GetMessageText(MSG_CONFIRM_UNINSTALL), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The list is opened before anything changes: without it the installation stays
// whole and registered.
FILE* OpenList() {
    FILE* list = fopen(kListName, "rb");
    if (list == nullptr) {
        char text[kListMessageSize];
        FormatMessageText(text, sizeof(text), GetMessageText(MSG_LIST_NOT_OPENED), kListName);
        ShowMessage(text, MB_ICONERROR);
    }
    return list;
}

void DeleteHelpIndexFiles() {
    for (const char* name : kHelpIndexFiles) {
        SetFileAttributesA(name, 0);
        DeleteFileA(name);
    }
}

// An entry that the program cannot remove now but another party will: the
// program file (the clean-up script) and the list (the end of the run).
bool IsRemovedLater(const UninstallRun& run, const char* fullName) {
    const char* name = GetNamePart(fullName);
    return CompareNames(name, GetNamePart(run.programPath)) == 0 ||
           CompareNames(name, kListName) == 0;
}

// Moves the entry out of the way so that its name is free at once; what is in
// use is deleted at the next restart either way.
void ScheduleEntryInUse(UninstallRun& run, const char* fullName) {
    char spareName[kPathSize];
    if (FindSpareName(fullName, spareName, sizeof(spareName)) && MoveFileA(fullName, spareName)) {
        ScheduleDeletion(spareName);
        return;
    }
    // The notice promises that a restart finishes the removal: only a recorded
    // deletion keeps that promise.
    if (ScheduleDeletion(fullName)) {
        run.restartNeeded = true;
    }
}

// An entry in use stays, to be scheduled again in each later pass.
EntryState RemoveEntry(UninstallRun& run, const char* fullName) {
    DWORD attributes = GetFileAttributesA(fullName);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return EntryState::Missing;
    }
    if ((attributes & kBlockingAttributes) != 0) {
        SetFileAttributesA(fullName, 0);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // A folder that still holds entries is tried again in a later pass.
        return RemoveDirectoryA(fullName) ? EntryState::Removed : EntryState::Stays;
    }
    if (DeleteFileA(fullName)) {
        return EntryState::Removed;
    }
    if (!IsRemovedLater(run, fullName)) {
        ScheduleEntryInUse(run, fullName);
    }
    return EntryState::Stays;
}

int RunPass(UninstallRun& run) {
    int removed = 0;
    char line[kListLineSize];
    char fullName[kPathSize];
    rewind(run.list);
    for (int index = 0; ReadListEntry(run.list, line, sizeof(line)); ++index) {
        if (IsSettled(run, index)) {
            continue;
        }
        // Nothing outside the installation folder is ever touched.
        EntryState state = ResolveEntry(run.folder, line, fullName, sizeof(fullName))
                               ? RemoveEntry(run, fullName)
                               : EntryState::Missing;
        if (state != EntryState::Stays) {
            Settle(run, index);
        }
        if (state == EntryState::Removed) {
            ++removed;
        }
    }
    return removed;
}

bool StartRun(UninstallRun& run) {
    if (!GetProgramPath(run.programPath, sizeof(run.programPath)) ||
        !GetInstallationFolder(run.programPath, run.folder, sizeof(run.folder))) {
        return false;
    }
    SetCurrentDirectoryA(run.folder);
    AppendSeparator(run.folder, sizeof(run.folder));
    return true;
}

}  // namespace

void RunUninstall() {
    UninstallRun run = {};
    if (!StartRun(run) || !Confirmed()) {
        return;
    }
    run.list = OpenList();
    if (run.list == nullptr) {
        return;
    }
    RemoveRegistrations();
    // Its file is deleted like any other; messages come from the program again.
    LanguageLibrary.Free();
    DeleteHelpIndexFiles();
    while (RunPass(run) != 0) {
    }
    fclose(run.list);
    DeleteFileA(kListName);
    if (run.restartNeeded) {
        ShowMessage(GetMessageText(MSG_RESTART_NEEDED), MB_ICONINFORMATION);
    }
    WriteAndStartCleanupScript(run.programPath);
}
