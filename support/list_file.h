// The list of installed files, open for reading entry by entry, pass after pass.
#ifndef VEXLOR_SUPPORT_LIST_FILE_H
#define VEXLOR_SUPPORT_LIST_FILE_H

#include "support/file.h"
#include "support/list_entry.h"

class ListFile {
  public:
    // Opens the list for reading; others may still read and write it. False
    // when it cannot be opened, with the system's error in GetLastError.
    bool Open(const char* path);
    // The next entry (see ReadListEntry); false at the end of the list.
    bool ReadEntry(char* line, int size);
    // Back to the first entry; the list's length is taken anew.
    void Rewind();
    void Close();
    // How far this pass has read, and the list's length, in bytes: the share of
    // the entries read so far.
    long long Offset() const { return ListBytesRead(reader_); }
    long long Length() const { return length_; }

  private:
    File file_;
    ListReader reader_;
    long long length_ = 0;
};

#endif
