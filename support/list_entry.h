// Reading the list of installed files "Uninstall.lst": one entry per line, each
// relative to the installation folder. Plain text processing, without Windows:
// the bytes come block by block from a reader that the caller supplies.
#ifndef VEXLOR_SUPPORT_LIST_ENTRY_H
#define VEXLOR_SUPPORT_LIST_ENTRY_H

// The list of installed files, in the installation folder.
const char kListName[] = "Uninstall.lst";

// The line buffer: a line of more bytes than this less one does not name an entry.
const int kListLineSize = 2048;
// The bytes read from the list at a time.
const int kListBlockSize = 16384;

// Reads up to size bytes of the list, from where the last read ended, into
// buffer; returns how many, 0 at the end of the list or on a failure.
typedef int (*ListBlockReader)(void* source, char* buffer, int size);

// The list as it is read: the block in hand and where its next byte is.
struct ListReader {
    ListBlockReader readBlock;
    void* source;
    char block[kListBlockSize];
    int count;
    int next;
    long long blocksRead;  // bytes of the blocks read since the start
};

// How many bytes of the list the entries read so far took.
long long ListBytesRead(const ListReader& list);

// Makes the reader take the list's bytes from source; again after the source
// was put back to the list's start, to read it once more.
void StartListReader(ListReader& list, ListBlockReader readBlock, void* source);

// Reads the next entry into line (kListLineSize bytes): line end and trailing
// blanks and tabs removed, leading ones kept, empty lines skipped. A line too
// long for the buffer is passed over whole, since any piece of it would name
// another file. False at the end of the list.
bool ReadListEntry(ListReader& list, char* line, int size);

// False for an entry that names a place of its own rather than one inside the
// installation folder: a rooted path, a drive or a UNC path.
bool IsRelativeEntry(const char* entry);

#endif
