/*
 * Makes a File the byte source of a ListReader: ReadListBlock turns Read's -1 into 0, which the
 * reader takes as the end of the list. Rewind takes the length by seeking to the end, then
 * restarts the reader from the file's start.
 */
#include "support/list_file.h"

namespace {

int ReadListBlock(void* source, char* buffer, int size) {
    int read = static_cast<File*>(source)->Read(buffer, size);
    return read > 0 ? read : 0;
}

}  // namespace

bool ListFile::Open(const char* path) {
    if (!file_.OpenExisting(path, nullptr, true, false)) {
        return false;
    }
    Rewind();
    return true;
}

bool ListFile::ReadEntry(char* line, int size) {
    return ReadListEntry(reader_, line, size);
}

void ListFile::Rewind() {
    file_.SetPosition(0, kFromEnd);
    length_ = file_.GetPosition();
    file_.SetPosition(0, kFromStart);
    StartListReader(reader_, ReadListBlock, &file_);
}

void ListFile::Close() {
    file_.Close();
}
