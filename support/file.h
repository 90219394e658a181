// A thin wrapper around a Win32 file handle: opens an existing file, reads it in
// blocks, moves and reports the 64-bit position, and closes the handle when it
// goes out of scope. It embeds both names, so callers keep it on their stack.
#ifndef VEXLOR_SUPPORT_FILE_H
#define VEXLOR_SUPPORT_FILE_H

#include <windows.h>

#include "support/error_reporter.h"
#include "support/text.h"

enum FileOrigin { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };
enum FileError { kFileNoError = 0, kFileNotFound = 1, kFileReadFailed = 2 };

class File {
  public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens by the wide name on the NT family when one is given, else by the ANSI name.
    bool OpenExisting(const char* name, const wchar_t* nameW, bool allowSharedWrite,
                      bool forUpdate);
    // Bytes read, 0 at the end of the file, -1 on failure.
    int Read(void* buffer, int size);
    long long GetPosition();
    // True on success, and when the file is not open.
    bool SetPosition(long long offset, int origin);
    // True when closing succeeded or nothing was open; counted in every case.
    bool Close();

    HANDLE Handle = INVALID_HANDLE_VALUE;
    char FileName[kPathSize] = "";
    wchar_t FileNameW[kPathSize] = L"";
    int LastError = kFileNoError;
    int CloseCount = 0;

  private:
    long long GetLength();
};

// Puts the file's position back when it goes out of scope, unless the file was
// closed in between.
class SaveFilePos {
  public:
    explicit SaveFilePos(File& file);
    ~SaveFilePos();
    SaveFilePos(const SaveFilePos&) = delete;
    SaveFilePos& operator=(const SaveFilePos&) = delete;

  private:
    File* SavedFile;
    long long SavedPosition;
    int SavedCloseCount;
};

#endif
