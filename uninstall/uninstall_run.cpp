#include "uninstall/uninstall_run.h"

#include <windows.h>
#include <stdio.h>

#include "app/program_state.h"
#include "lang/int_array.h"
#include "lang/language_library.h"
#include "lang/message_format.h"
#include "lang/messages.h"
#include "support/characters.h"
#include "support/system.h"
#include "support/text.h"
#include "uninstall/cleanup_script.h"
#include "support/entry_name.h"
#include "support/file_changes.h"
#include "support/list_entry.h"
#include "support/run_log.h"
#include "uninstall/remove_registrations.h"
#include "uninstall/restart_deletion.h"

namespace {

// The index files the help engine makes beside the help file.
const char* const kHelpIndexFiles[] = {"vexlor.gid", "vexlor.fts"};
const int kListMessageSize = 200;
// Only these attributes keep an entry from being deleted.
const DWORD kBlockingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// What became of a list entry. Only a staying entry is tried again in a later
// pass; the others are settled.
enum class EntryState : unsigned char {
    Untried,
    Stays,  // in use, or a folder that still holds entries
    Removed,
    Missing,
    Scheduled,     // deleted at the next restart
    RemovedLater,  // the program file and the list, which the end of the run takes
    Skipped,       // outside the installation folder, or a name too long to form
};

struct UninstallRun {
    char programPath[kPathSize];
    char folder[kPathSize];  // with its separator
    FILE* list;
    bool restartNeeded;
    bool leftBehind;           // an entry stays that was neither removed nor scheduled
    Array<EntryState> states;  // by line of the list
    int staying;               // entries that stayed in the last pass
};

EntryState StateOf(const UninstallRun& run, int line) {
    return line < run.states.Count ? run.states.Items[line] : EntryState::Untried;
}

void SetState(UninstallRun& run, int line, EntryState state) {
    while (run.states.Count <= line) {
        run.states.Append(EntryState::Untried);
    }
    run.states.Items[line] = state;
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
        LogLine("the list %s cannot be opened (error %lu)", kListName, GetLastError());
        char text[kListMessageSize];
        FormatMessageText(text, sizeof(text), GetMessageText(MSG_LIST_NOT_OPENED), kListName);
        ShowMessage(text, MB_ICONERROR);
    }
    return list;
}

void DeleteHelpIndexFiles() {
    for (const char* name : kHelpIndexFiles) {
        ClearAttributes(name);
        RemoveFile(name);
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
// use is deleted at the next restart either way. Stays when no deletion could
// be recorded.
EntryState ScheduleEntryInUse(UninstallRun& run, const char* fullName) {
    char spareName[kPathSize];
    if (FindSpareName(fullName, spareName, sizeof(spareName)) && MoveEntry(fullName, spareName)) {
        return ScheduleDeletion(spareName) ? EntryState::Scheduled : EntryState::Stays;
    }
    // The notice promises that a restart finishes the removal: only a recorded
    // deletion keeps that promise.
    if (!ScheduleDeletion(fullName)) {
        return EntryState::Stays;
    }
    run.restartNeeded = true;
    return EntryState::Scheduled;
}

// A run cut off after it moved an entry to a spare name, and before it recorded
// the spare's deletion, leaves the entry's own name free and the spare
// unrecorded. So the spare names of a missing entry (numbered from 0, as they
// are taken) go now, or at the next restart.
EntryState RemoveSpareNames(const char* fullName) {
    EntryState state = EntryState::Missing;
    char spareName[kPathSize];
    for (int number = 0; number < kSpareNameCount &&
                         FormatSpareName(fullName, number, spareName, sizeof(spareName)) &&
                         GetFileAttributesA(spareName) != INVALID_FILE_ATTRIBUTES;
         ++number) {
        if (RemoveFile(spareName)) {
            state = EntryState::Removed;
        } else if (ScheduleDeletion(spareName) && state == EntryState::Missing) {
            state = EntryState::Scheduled;
        }
    }
    return state;
}

EntryState RemoveEntry(UninstallRun& run, const char* fullName) {
    DWORD attributes = GetFileAttributesA(fullName);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return RemoveSpareNames(fullName);
    }
    if ((attributes & kBlockingAttributes) != 0) {
        ClearAttributes(fullName);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // A folder that still holds entries is tried again in a later pass.
        return RemoveEmptyFolder(fullName) ? EntryState::Removed : EntryState::Stays;
    }
    if (RemoveFile(fullName)) {
        return EntryState::Removed;
    }
    if (IsRemovedLater(run, fullName)) {
        return EntryState::RemovedLater;
    }
    return ScheduleEntryInUse(run, fullName);
}

// A removal and a scheduled deletion are logged as changes; the other ends here.
void LogOutcome(EntryState state, const char* line, const char* fullName, DWORD error) {
    switch (state) {
        case EntryState::Missing:
            LogLine("missing        %s", fullName);
            break;
        case EntryState::Skipped:
            LogLine("skipped        %s (outside the installation folder, or too long)", line);
            break;
        case EntryState::RemovedLater:
            LogLine("left for later %s (removed at the end of the run)", fullName);
            break;
        case EntryState::Stays:
            LogLine("stays          %s (error %lu)", fullName, error);
            break;
        default:
            break;
    }
}

// One pass over the entries not settled yet; returns how many it removed. The
// entries that stay are reported only by the last pass, once no pass can
// remove anything more.
int RunPass(UninstallRun& run, bool lastPass) {
    int removed = 0;
    run.staying = 0;
    char line[kListLineSize];
    char fullName[kPathSize];
    rewind(run.list);
    for (int index = 0; ReadListEntry(run.list, line, sizeof(line)); ++index) {
        EntryState before = StateOf(run, index);
        if (before != EntryState::Untried && before != EntryState::Stays) {
            continue;
        }
        // Nothing outside the installation folder is ever touched.
        EntryState state = ResolveEntry(run.folder, line, fullName, sizeof(fullName))
                               ? RemoveEntry(run, fullName)
                               : EntryState::Skipped;
        DWORD error = GetLastError();
        SetState(run, index, state);
        if (state == EntryState::Removed) {
            ++removed;
        } else if (state == EntryState::Stays) {
            ++run.staying;
            run.leftBehind = run.leftBehind || lastPass;
        }
        if (state != EntryState::Stays || lastPass) {
            LogOutcome(state, line, fullName, error);
        }
    }
    return removed;
}

// Passes until one removes nothing or nothing stays, then a last one over what
// stays, which reports it.
void RemoveListedEntries(UninstallRun& run) {
    while (RunPass(run, false) != 0 && run.staying != 0) {
    }
    if (run.staying != 0) {
        RunPass(run, true);
    }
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

int ExitCodeOf(const UninstallRun& run, bool scriptWritten) {
    if (run.leftBehind || !scriptWritten) {
        return ERROR_INSTALL_FAILURE;
    }
    return run.restartNeeded ? ERROR_SUCCESS_REBOOT_REQUIRED : ERROR_SUCCESS;
}

}  // namespace

int RunUninstall() {
    UninstallRun run = {};
    if (!StartRun(run)) {
        return ERROR_INSTALL_FAILURE;
    }
    LogLine("uninstall of   %s", run.folder);
    if (!Confirmed()) {
        LogLine("the uninstall was declined");
        return ERROR_INSTALL_USEREXIT;
    }
    run.list = OpenList();
    if (run.list == nullptr) {
        return ERROR_INSTALL_FAILURE;
    }
    FinishWininitRewrite();
    RemoveRegistrations();
    // Its file is deleted like any other; messages come from the program again.
    LanguageLibrary.Free();
    DeleteHelpIndexFiles();
    RemoveListedEntries(run);
    fclose(run.list);
    if (run.restartNeeded) {
        ShowMessage(GetMessageText(MSG_RESTART_NEEDED), MB_ICONINFORMATION);
    }
    // The list goes last: as long as it is there, running the uninstall again
    // finishes what a run that was cut off began.
    bool scriptWritten = WriteAndStartCleanupScript(run.programPath);
    char listPath[kPathSize];
    if (scriptWritten && FormatText(listPath, sizeof(listPath), "%s%s", run.folder, kListName)) {
        RemoveFile(listPath);
    }
    return ExitCodeOf(run, scriptWritten);
}
