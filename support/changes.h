// Every change that the program makes to the registry or the file system is
// reported here, right after it succeeded: the registry helpers, the file
// helpers and the few direct calls of the setup and the uninstall all pass this
// one function. It writes the change to the run's log when one was asked for.
// A test build links a version of its own that also counts the changes and can
// end the process after any one of them, as a power cut would.
#ifndef VEXLOR_SUPPORT_CHANGES_H
#define VEXLOR_SUPPORT_CHANGES_H

#include <windows.h>

enum class Change {
    KeyCreated,
    KeyDeleted,
    ValueSet,
    ValueDeleted,
    FileCreated,  // empty as yet: the file's contents follow
    FileWritten,
    FileDeleted,
    FolderCreated,
    FolderRemoved,
    AttributesCleared,
    FileMoved,          // detail: the new name
    DeletionScheduled,  // at the next restart
    ScriptStarted,      // the clean-up script, which finishes the uninstall
};

// name: a file's full name, or a key's path under root (root is null for files);
// detail: a value's name, or the new name of a move; may be null.
void NoteChange(Change change, const char* name, const char* detail = nullptr, HKEY root = nullptr);

#endif
