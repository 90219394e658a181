// The program's changes to the file system, each reported to NoteChange when it
// succeeded. They do one system call each, except the two that write a file.
#ifndef VEXLOR_SUPPORT_FILE_CHANGES_H
#define VEXLOR_SUPPORT_FILE_CHANGES_H

#include <windows.h>

bool RemoveFile(const char* name);
bool RemoveEmptyFolder(const char* name);
// Clears read-only, hidden and system, so that the entry can be deleted.
bool ClearAttributes(const char* name);
// Fails when something of the new name exists.
bool MoveEntry(const char* from, const char* to);
// security: the new folder's, or null for what it inherits.
bool MakeFolder(const char* name, SECURITY_ATTRIBUTES* security = nullptr);

// Bytes that a file is written from.
struct FilePiece {
    const void* bytes;
    int size;
};

// Creates or replaces the file with these pieces, one after the other, and
// flushes it to the disk before it is closed. Reports the file created (empty
// as yet) and, once it is whole, written.
bool WriteWholeFile(const char* path, const FilePiece* pieces, int count);
bool WriteWholeFile(const char* path, const void* bytes, int size);
// The same for a file that must not exist yet: fails when something of its
// name does, and never writes into it.
bool WriteNewFile(const char* path, const FilePiece* pieces, int count);
// Flushes a file that another party wrote (the shell's link object, say) to
// the disk.
bool FlushFile(const char* path);

// Replaces the file's contents so that at every moment one whole file, the old
// or the new, holds what it held: the new contents are written beside it and
// flushed, and only once they are whole is the old file moved aside and the
// new one put in its place. A run cut off in between leaves names beside the
// file, from which RecoverReplacedFile restores a whole file in its place and
// then removes them; call it before the file is read for new contents, or
// removed.
bool ReplaceFileContents(const char* path, const void* bytes, int size);
// The same for contents that write puts into the file it is given, whole and
// flushed; false when it could not.
typedef bool (*FileWriter)(const char* path, const void* contents);
bool ReplaceFileWith(const char* path, FileWriter write, const void* contents);
void RecoverReplacedFile(const char* path);
// For a folder of another party's: removes the file and the names beside it
// that a replacement left, each as itself (RemoveEntryItself). Nothing is
// restored: nothing is moved or created there. The NT family only.
void RemoveReplacedFileItself(const char* path);

#endif
