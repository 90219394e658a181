#include "support/list_entry.h"

#include "support/characters.h"

namespace {

const int kEndOfList = -1;

int NextByte(ListReader& list) {
    if (list.next == list.count) {
        list.count = list.readBlock(list.source, list.block, kListBlockSize);
        list.next = 0;
        if (list.count <= 0) {
            list.count = 0;
            return kEndOfList;
        }
        list.blocksRead += list.count;
    }
    return static_cast<unsigned char>(list.block[list.next++]);
}

// Reads one line, without its line feed, into line; false at the end of the
// list. fits is false when the line did not fit or held a NUL byte, which would
// cut its name short; the whole line has been read all the same.
bool ReadWholeLine(ListReader& list, char* line, int size, bool* fits) {
    int c = NextByte(list);
    if (c == kEndOfList) {
        return false;
    }
    int length = 0;
    *fits = true;
    for (; c != kEndOfList && c != '\n'; c = NextByte(list)) {
        if (c == '\0' || length >= size - 1) {
            *fits = false;
        } else {
            line[length++] = static_cast<char>(c);
        }
    }
    line[length] = '\0';
    return true;
}

}  // namespace

void StartListReader(ListReader& list, ListBlockReader readBlock, void* source) {
    list.readBlock = readBlock;
    list.source = source;
    list.count = 0;
    list.next = 0;
    list.blocksRead = 0;
}

long long ListBytesRead(const ListReader& list) {
    return list.blocksRead - (list.count - list.next);
}

bool ReadListEntry(ListReader& list, char* line, int size) {
    bool fits = true;
    while (ReadWholeLine(list, line, size, &fits)) {
        if (fits && TrimLineEnd(line)[0] != '\0') {
            return true;
        }
    }
    line[0] = '\0';
    return false;
}

bool IsRelativeEntry(const char* entry) {
    if (IsPathSeparator(entry[0])) {
        return false;
    }
    return entry[0] == '\0' || entry[1] != ':';
}
