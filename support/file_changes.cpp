#include "support/file_changes.h"

#include <windows.h>

#include "support/changes.h"
#include "support/characters.h"
#include "support/inline_helper.h"
#include "support/link_safe_removal.h"
#include "support/strings.h"
#include "support/system.h"
#include "support/text.h"

namespace {

// The names beside a file that ReplaceFileContents uses: the new contents while
// they are written, and the old file while the new one takes its place.
const char kWritingExtension[] = ".vxn";
const char kOldExtension[] = ".vxo";

struct BesideNames {
    char writing[kPathSize];
    char old[kPathSize];
};

// The path with its name's extension (or, without one, nothing) replaced.
bool ReplaceExtension(const char* path, const char* extension, char* result, int size) {
    if (!CopyText(result, size, path)) {
        return false;
    }
    char* dot = nullptr;
    for (char* p = GetNamePart(result); *p != '\0'; p = const_cast<char*>(NextCharacter(p))) {
        if (*p == '.') {
            dot = p;
        }
    }
    if (dot != nullptr) {
        *dot = '\0';
    }
    return AppendText(result, size, extension);
}

INLINE_HELPER bool MakeBesideNames(const char* path, BesideNames& names) {
    return ReplaceExtension(path, kWritingExtension, names.writing, sizeof(names.writing)) &&
           ReplaceExtension(path, kOldExtension, names.old, sizeof(names.old));
}

void RemoveIfPresent(const char* name) {
    if (FileExists(name)) {
        RemoveFile(name);
    }
}

// The new contents are whole by now; until the old file is gone, a cut leaves
// either it in place or it beside the whole new one.
bool PutInPlace(const char* path, const BesideNames& names) {
    if (FileExists(path) && !MoveEntry(path, names.old)) {
        return false;
    }
    if (!MoveEntry(names.writing, path)) {
        return false;
    }
    RemoveIfPresent(names.old);
    return true;
}

}  // namespace

bool RemoveFile(const char* name) {
    if (!DeleteFileA(name)) {
        return false;
    }
    NoteChange(Change::FileDeleted, name);
    return true;
}

bool RemoveEmptyFolder(const char* name) {
    if (!RemoveDirectoryA(name)) {
        return false;
    }
    NoteChange(Change::FolderRemoved, name);
    return true;
}

bool ClearAttributes(const char* name) {
    if (!SetFileAttributesA(name, FILE_ATTRIBUTE_NORMAL)) {
        return false;
    }
    NoteChange(Change::AttributesCleared, name);
    return true;
}

bool MoveEntry(const char* from, const char* to) {
    if (!MoveFileA(from, to)) {
        return false;
    }
    NoteChange(Change::FileMoved, from, to);
    return true;
}

bool MakeFolder(const char* name, SECURITY_ATTRIBUTES* security) {
    if (!CreateDirectoryA(name, security)) {
        return false;
    }
    NoteChange(Change::FolderCreated, name);
    return true;
}

namespace {

// creation: CREATE_ALWAYS or CREATE_NEW.
bool WriteFileOf(const char* path, DWORD creation, const FilePiece* pieces, int count) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, creation,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    NoteChange(Change::FileCreated, path);
    bool written = true;
    for (int i = 0; i < count && written; ++i) {
        DWORD done = 0;
        DWORD size = static_cast<DWORD>(pieces[i].size);
        written = WriteFile(file, pieces[i].bytes, size, &done, nullptr) && done == size;
    }
    written = written && FlushFileBuffers(file);
    written = CloseHandle(file) && written;
    if (written) {
        NoteChange(Change::FileWritten, path);
    }
    return written;
}

}  // namespace

bool WriteWholeFile(const char* path, const FilePiece* pieces, int count) {
    return WriteFileOf(path, CREATE_ALWAYS, pieces, count);
}

bool WriteNewFile(const char* path, const FilePiece* pieces, int count) {
    return WriteFileOf(path, CREATE_NEW, pieces, count);
}

bool WriteWholeFile(const char* path, const void* bytes, int size) {
    const FilePiece piece = {bytes, size};
    return WriteWholeFile(path, &piece, 1);
}

bool FlushFile(const char* path) {
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool flushed = FlushFileBuffers(file) != FALSE;
    return CloseHandle(file) && flushed;
}

bool ReplaceFileWith(const char* path, FileWriter write, const void* contents) {
    BesideNames names;
    if (!MakeBesideNames(path, names)) {
        return false;
    }
    // What an earlier run left while writing may be a piece only.
    RemoveIfPresent(names.writing);
    if (!write(names.writing, contents)) {
        RemoveIfPresent(names.writing);
        return false;
    }
    return PutInPlace(path, names);
}

bool ReplaceFileContents(const char* path, const void* bytes, int size) {
    const FilePiece piece = {bytes, size};
    return ReplaceFileWith(
        path,
        [](const char* writing, const void* contents) {
            return WriteWholeFile(writing, static_cast<const FilePiece*>(contents), 1);
        },
        &piece);
}

// The old file is moved aside only once the new contents are whole, so with
// the old one aside the new one beside it is whole. Otherwise new contents
// beside the file may be a piece: the file in place is the one that counts,
// and the piece goes, so that nothing is left beside the file.
void RecoverReplacedFile(const char* path) {
    BesideNames names;
    if (!MakeBesideNames(path, names)) {
        return;
    }
    if (FileExists(names.old)) {
        if (!FileExists(path) && (!FileExists(names.writing) || !MoveEntry(names.writing, path))) {
            MoveEntry(names.old, path);
        }
        RemoveIfPresent(names.old);
    }
    RemoveIfPresent(names.writing);
}

void RemoveReplacedFileItself(const char* path) {
    RemoveEntryItself(path, EntryKind::File);
    BesideNames names;
    if (MakeBesideNames(path, names)) {
        RemoveEntryItself(names.writing, EntryKind::File);
        RemoveEntryItself(names.old, EntryKind::File);
    }
}
