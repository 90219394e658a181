// Removal of entries from folders that another party can change: each entry is
// opened as itself, judged by what that handle says it is, and deleted through
// the same handle. So a junction, a mount point or a symbolic link is removed
// as a link, never entered or followed, and nothing that is put in the entry's
// place between the look and the deletion is touched. The NT family only.
#ifndef VEXLOR_SUPPORT_LINK_SAFE_REMOVAL_H
#define VEXLOR_SUPPORT_LINK_SAFE_REMOVAL_H

#include <windows.h>

enum class EntryKind { File, Folder };

enum class EntryRemoval {
    Keep,             // not the kind of entry meant
    Delete,           // a file, or a link of any kind
    EmptyThenDelete,  // a folder, once what is to go of it is gone
};

// What becomes of an entry meant to be of that kind, by the attributes that its
// own handle gives: a reparse point is a link, whatever it leads to.
EntryRemoval RemovalOf(DWORD attributes, EntryKind meant);

// The flag that opens an entry itself rather than what a link leads to, where
// the system has links; 0 before NT 5.0, which refuses it.
DWORD EntryItselfFlag();

// Removes what is to go of a folder's contents; called with the folder's path.
typedef void (*FolderEmptier)(const char* folder);

// Removes the entry of that name itself, as RemovalOf says. A folder goes only
// when nothing is left in it, after emptyFolder (may be null) has removed what
// is to go; meanwhile the folder is held open so that no one else can rename
// it, remove it or put a link in its place. Reported as a file deleted or a
// folder removed; false when the entry stays or was not there.
bool RemoveEntryItself(const char* name, EntryKind meant, FolderEmptier emptyFolder = nullptr);

#endif
