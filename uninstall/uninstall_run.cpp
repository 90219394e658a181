#include "uninstall/uninstall_run.h"

#include <windows.h>

#include "app/program_state.h"
#include "lang/int_array.h"
#include "lang/language_library.h"
#include "lang/message_format.h"
#include "lang/messages.h"
#include "registry/registry.h"
#include "support/characters.h"
#include "support/entry_name.h"
#include "support/file_changes.h"
#include "support/inline_helper.h"
#include "support/list_file.h"
#include "support/run_log.h"
#include "support/run_outcome.h"
#include "support/strings.h"
#include "support/system.h"
#include "support/text.h"
#include "setup/progress_window.h"
#include "uninstall/cleanup_script.h"
#include "uninstall/remove_registrations.h"
#include "uninstall/restart_deletion.h"

namespace {

// The index files the help engine makes beside the help file.
const char* const kHelpIndexFiles[] = {"vexlor.gid", "vexlor.fts"};
const int kListMessageSize = 200;
// A message and the path in it.
const int kPathMessageSize = kMessageSize + kPathSize;
// Only these attributes keep an entry from being deleted.
const DWORD kBlockingAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Entries of a pass whose contents may still follow in the list; a folder
// nested deeper than this goes in a later pass.
const int kOpenDepth = 64;

// What a pass learnt about the entry of a line, for the passes after it.
enum class EntryState : unsigned char {
    Unknown,  // not tried yet: most likely a plain file
    Folder,   // a folder that still held entries: tried again, as a folder
    Settled,  // removed, missing, scheduled, passed over or left to another party
};

// What one attempt did with an entry.
enum class Removal {
    Removed,
    Missing,
    FolderStays,   // it still holds entries
    Scheduled,     // in use: deleted at the next restart
    InUseStays,    // in use, and no deletion at the restart could be recorded
    RemovedLater,  // the program file and the list, which the end of the run takes
    Skipped,       // outside the installation folder, or a name too long to form
};

struct UninstallRun {
    char programPath[kPathSize];
    char folder[kPathSize];  // with its separator
    ListFile list;
    bool restartNeeded;
    bool scheduled;            // an entry goes at the next restart, under a spare name or its own
    bool leftBehind;           // an entry stays that was neither removed nor scheduled
    Array<EntryState> states;  // by line of the list
};

// An entry of a pass whose listed contents may still follow.
struct OpenEntry {
    int line;
    int nameLength;     // of its full name
    bool holdsEntries;  // an entry inside it was found: it is a folder
};

// The open entries of a pass, innermost last. Each lies inside the one before
// it, so that every full name is a leading part of the innermost one's. An
// entry is tried once all its listed contents were: a folder listed before its
// contents goes in the same pass.
struct OpenEntries {
    char fullName[kPathSize];  // the innermost entry's
    OpenEntry entries[kOpenDepth];
    int depth;
};

struct PassCount {
    int removed;
    int staying;  // folders that a later pass tries again
};

EntryState StateOf(const UninstallRun& run, int line) {
    return line < run.states.Count ? run.states.Items[line] : EntryState::Unknown;
}

void SetState(UninstallRun& run, int line, EntryState state) {
    while (run.states.Count <= line) {
        run.states.Append(EntryState::Unknown);
    }
    run.states.Items[line] = state;
}

// A removal and a scheduled deletion are logged as the changes they are; what
// else became of an entry is logged here, a folder that stays only at the end.
void LogOutcome(UninstallRun& run, Removal removal, const char* name, DWORD error) {
    switch (removal) {
        case Removal::Missing:
            LogLine("missing        %s", name);
            break;
        case Removal::Skipped:
            LogLine("skipped        %s (outside the installation folder, or too long)", name);
            break;
        case Removal::RemovedLater:
            LogLine("left for later %s (removed at the end of the run)", name);
            break;
        case Removal::InUseStays:
            run.leftBehind = true;
            LogLine("stays          %s (error %lu)", name, error);
            break;
        default:
            break;
    }
}

// name: the entry's full name, or the line itself when it names no entry.
void Learn(UninstallRun& run, int line, Removal removal, const char* name, DWORD error,
           PassCount& count) {
    if (removal == Removal::Removed) {
        ++count.removed;
    } else if (removal == Removal::FolderStays) {
        ++count.staying;
    }
    SetState(run, line, removal == Removal::FolderStays ? EntryState::Folder : EntryState::Settled);
    LogOutcome(run, removal, name, error);
}

bool Confirmed() {
    return SilentMode ||
           ShowMessage(GetMessageText(MSG_CONFIRM_UNINSTALL), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The list is opened before anything changes: without it the installation stays
// whole and registered.
bool OpenList(ListFile& list) {
    if (list.Open(kListName)) {
        return true;
    }
    LogLine("no list        %s (error %lu)", kListName, GetLastError());
    char text[kListMessageSize];
    FormatMessageText(text, sizeof(text), GetMessageText(MSG_LIST_NOT_OPENED), kListName);
    ShowMessage(text, MB_ICONERROR);
    return false;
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
// use is deleted at the next restart either way.
INLINE_HELPER Removal ScheduleEntryInUse(UninstallRun& run, const char* fullName) {
    char spareName[kPathSize];
    if (FindSpareName(fullName, spareName, sizeof(spareName)) && MoveEntry(fullName, spareName)) {
        if (!ScheduleDeletion(spareName)) {
            return Removal::InUseStays;
        }
        run.scheduled = true;
        return Removal::Scheduled;
    }
    // The notice promises that a restart finishes the removal: only a recorded
    // deletion keeps that promise.
    if (!ScheduleDeletion(fullName)) {
        return Removal::InUseStays;
    }
    run.restartNeeded = true;
    run.scheduled = true;
    return Removal::Scheduled;
}

// A run cut off after it moved an entry to a spare name, and before it recorded
// the spare's deletion, leaves the entry's own name free and the spare
// unrecorded. So the spare names of a missing entry (numbered from 0, as they
// are taken) go now, or at the next restart.
INLINE_HELPER Removal RemoveSpareNames(const char* fullName) {
    Removal removal = Removal::Missing;
    char spareName[kPathSize];
    for (int number = 0; number < kSpareNameCount &&
                         FormatSpareName(fullName, number, spareName, sizeof(spareName)) &&
                         GetFileAttributesA(spareName) != INVALID_FILE_ATTRIBUTES;
         ++number) {
        if (RemoveFile(spareName)) {
            removal = Removal::Removed;
        } else if (ScheduleDeletion(spareName) && removal == Removal::Missing) {
            removal = Removal::Scheduled;
        }
    }
    return removal;
}

// The one call that removes an entry of that kind.
bool DeleteEntry(const char* fullName, bool folder) {
    return folder ? RemoveEmptyFolder(fullName) : RemoveFile(fullName);
}

// One call in the common case. Only when it fails are the attributes read: they
// tell a missing entry, a folder taken for a file or the other way round, an
// entry that its attributes protect, and one in use. error receives the
// deletion's error when the entry stays.
Removal RemoveEntry(UninstallRun& run, const char* fullName, bool folder, DWORD& error) {
    if (DeleteEntry(fullName, folder)) {
        return Removal::Removed;
    }
    error = GetLastError();
    DWORD attributes = GetFileAttributesA(fullName);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return RemoveSpareNames(fullName);
    }
    const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool blocked = (attributes & kBlockingAttributes) != 0;
    if (blocked) {
        ClearAttributes(fullName);
    }
    if (blocked || isFolder != folder) {
        if (DeleteEntry(fullName, isFolder)) {
            return Removal::Removed;
        }
        error = GetLastError();
    }
    if (isFolder) {
        return Removal::FolderStays;
    }
    return IsRemovedLater(run, fullName) ? Removal::RemovedLater
                                         : ScheduleEntryInUse(run, fullName);
}

// Tries the innermost open entry, whose listed contents have all been tried.
void CloseInnermost(UninstallRun& run, OpenEntries& open, PassCount& count) {
    const OpenEntry& entry = open.entries[--open.depth];
    open.fullName[entry.nameLength] = '\0';
    bool folder = entry.holdsEntries || StateOf(run, entry.line) == EntryState::Folder;
    DWORD error = ERROR_SUCCESS;
    Removal removal = RemoveEntry(run, open.fullName, folder, error);
    Learn(run, entry.line, removal, open.fullName, error, count);
    if (removal != Removal::Missing && open.depth > 0) {
        open.entries[open.depth - 1].holdsEntries = true;
    }
}

// A byte comparison is enough: the names come from the same list, and a wrong
// answer costs a call, never an entry.
bool LiesInsideInnermost(const OpenEntries& open, const char* fullName) {
    int length = open.entries[open.depth - 1].nameLength;
    return SameLeadingBytes(fullName, open.fullName, length) && fullName[length] == '\\';
}

void Open(UninstallRun& run, OpenEntries& open, int line, const char* fullName, PassCount& count) {
    while (open.depth > 0 && !LiesInsideInnermost(open, fullName)) {
        CloseInnermost(run, open, count);
    }
    if (open.depth == kOpenDepth) {
        CloseInnermost(run, open, count);
    }
    CopyText(open.fullName, sizeof(open.fullName), fullName);
    open.entries[open.depth++] = {line, TextLength(fullName), false};
}

// The first pass moves the progress bar with its place in the list.
PassCount RunPass(UninstallRun& run, bool first) {
    PassCount count = {};
    OpenEntries open;
    open.depth = 0;
    char line[kListLineSize];
    char fullName[kPathSize];
    run.list.Rewind();
    for (int index = 0; run.list.ReadEntry(line, sizeof(line)); ++index) {
        if (first) {
            ReportProgress(run.list.Offset(), run.list.Length());
        }
        if (StateOf(run, index) == EntryState::Settled) {
            continue;
        }
        // Nothing outside the installation folder is ever touched.
        if (ResolveEntry(run.folder, line, fullName, sizeof(fullName))) {
            Open(run, open, index, fullName, count);
        } else {
            Learn(run, index, Removal::Skipped, line, ERROR_SUCCESS, count);
        }
    }
    while (open.depth > 0) {
        CloseInnermost(run, open, count);
    }
    return count;
}

// Another pass is of use only when this one removed something and left a
// folder to try again. The folders that stay after the last pass are tried once
// more, which tells why each stays.
void RemoveListedEntries(UninstallRun& run) {
    PassCount count;
    bool first = true;
    do {
        count = RunPass(run, first);
        first = false;
    } while (count.removed != 0 && count.staying != 0);
    if (count.staying == 0) {
        return;
    }
    char line[kListLineSize];
    char fullName[kPathSize];
    run.list.Rewind();
    for (int index = 0; run.list.ReadEntry(line, sizeof(line)); ++index) {
        if (StateOf(run, index) == EntryState::Folder &&
            ResolveEntry(run.folder, line, fullName, sizeof(fullName)) &&
            !RemoveEmptyFolder(fullName)) {
            run.leftBehind = true;
            LogLine("stays          %s (error %lu)", fullName, GetLastError());
        }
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

int ExitCodeOf(const UninstallRun& run, bool scriptStarted) {
    if (run.leftBehind || !scriptStarted) {
        return ERROR_INSTALL_FAILURE;
    }
    return run.restartNeeded ? ERROR_SUCCESS_REBOOT_REQUIRED : ERROR_SUCCESS;
}

// Without the clean-up script nothing would remove the program and its
// folder; with the list kept, running the program again finishes the removal.
void ReportUnfinished(const UninstallRun& run) {
    LogLine("unfinished     %s (the list stays: run the program again)", kListName);
    if (!SilentMode) {
        char text[kPathMessageSize];
        FormatMessageText(text, sizeof(text), GetMessageText(MSG_UNINSTALL_UNFINISHED),
                          run.programPath);
        ShowMessage(text, MB_ICONEXCLAMATION);
    }
}

// True when the installation folder holds an entry that neither the run nor the
// clean-up script removes, so that the folder stays after the script.
bool FolderHoldsOtherEntries(const UninstallRun& run) {
    char pattern[kPathSize];
    WIN32_FIND_DATAA found;
    if (!FormatText(pattern, sizeof(pattern), "%s*", run.folder)) {
        return false;
    }
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool others = false;
    do {
        const char* name = found.cFileName;
        // The folder itself and its parent come as "." and "..".
        const bool dots =
            name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        others = !dots && CompareNames(name, GetNamePart(run.programPath)) != 0 &&
                 CompareNames(name, kListName) != 0;
    } while (!others && FindNextFileA(search, &found));
    FindClose(search);
    return others;
}

// The word on the outcome of an interactive run, once the clean-up script runs.
// The restart notice comes in a silent run too.
void ShowOutcome(const UninstallRun& run, bool folderKept) {
    if (run.restartNeeded || (run.scheduled && !SilentMode)) {
        ShowMessage(GetMessageText(MSG_RESTART_NEEDED), MB_ICONINFORMATION);
    } else if (SilentMode) {
        return;
    } else if (folderKept) {
        char folder[kPathSize];
        if (!GetInstallationFolder(run.programPath, folder, sizeof(folder))) {
            folder[0] = '\0';
        }
        char text[kPathMessageSize];
        FormatMessageText(text, sizeof(text), GetMessageText(MSG_FOLDER_KEPT), folder);
        ShowMessage(text, MB_ICONINFORMATION);
    } else {
        ShowMessage(GetMessageText(MSG_UNINSTALL_REMOVED), MB_ICONINFORMATION);
    }
}

int RemoveInstallation(UninstallRun& run) {
    FinishWininitRewrite();
    RemoveRegistrations();
    // Its file is deleted like any other; messages come from the program again.
    LanguageLibrary.Free();
    DeleteHelpIndexFiles();
    RemoveListedEntries(run);
    run.list.Close();
    CompleteProgress();
    const bool folderKept = FolderHoldsOtherEntries(run);
    // The list goes last: as long as it is there, running the uninstall again
    // finishes what a run that was cut off began. So what the run changed
    // reaches the disk before the script, which removes the list too, starts.
    FlushWrittenRoots();
    char listPath[kPathSize];
    bool scriptStarted = FormatText(listPath, sizeof(listPath), "%s%s", run.folder, kListName) &&
                         WriteAndStartCleanupScript(run.programPath, listPath);
    if (scriptStarted) {
        RemoveFile(listPath);
        ShowOutcome(run, folderKept);
    } else {
        ReportUnfinished(run);
    }
    return ExitCodeOf(run, scriptStarted);
}

int Uninstall() {
    UninstallRun run = {};
    if (!StartRun(run)) {
        return ERROR_INSTALL_FAILURE;
    }
    LogLine("uninstall of   %s", run.folder);
    if (!Confirmed()) {
        LogLine("declined       by the user");
        return ERROR_INSTALL_USEREXIT;
    }
    if (!OpenList(run.list)) {
        return ERROR_INSTALL_FAILURE;
    }
    if (!SilentMode) {
        ShowProgressWindow();
    }
    int exitCode = RemoveInstallation(run);
    CloseProgressWindow();
    return exitCode;
}

}  // namespace

void RunUninstall() {
    SetRunExitCode(Uninstall());
}
