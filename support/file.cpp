/*
 * Wraps a Win32 handle: OpenExisting stores the handle and both names, Read retries refused large
 * reads on devices and pipes, and positions are 64-bit values split into SetFilePointer's low and
 * high halves. SaveFilePos records the position and CloseCount, and on destruction restores the
 * position only if no Close came in between; GetLength uses it to seek to the end and come back.
 */
#include "support/file.h"

#include "support/system.h"

namespace {

// Character devices and pipes may refuse large reads; a failed one is repeated once with this size.
const int kDeviceReadSize = 20000;

bool IsDeviceOrPipe(HANDLE handle) {
    DWORD type = GetFileType(handle);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

int RawRead(HANDLE handle, void* buffer, int size) {
    DWORD read = 0;
    if (!ReadFile(handle, buffer, static_cast<DWORD>(size), &read, nullptr)) {
        return -1;
    }
    return static_cast<int>(read);
}

}  // namespace

File::~File() {
    if (Handle != INVALID_HANDLE_VALUE) {
        Close();
    }
}

bool File::OpenExisting(const char* name, const wchar_t* nameW, bool allowSharedWrite,
                        bool forUpdate) {
    LastError = kFileNoError;
    DWORD access = GENERIC_READ | (forUpdate ? GENERIC_WRITE : 0);
    DWORD share = FILE_SHARE_READ | (allowSharedWrite ? FILE_SHARE_WRITE : 0);
    // Only the NT family with a non-empty wide name opens by nameW; otherwise a null ANSI name
    // opens as an empty one.
    bool wide = WinNtMajorVersion() != 0 && nameW != nullptr && nameW[0] != 0;
    HANDLE handle = wide ? CreateFileW(nameW, access, share, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
                         : CreateFileA(name != nullptr ? name : "", access, share, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) {
            LastError = kFileNotFound;
        }
        return false;
    }
    Handle = handle;
    CopyWide(FileNameW, kPathSize, nameW != nullptr ? nameW : L"");
    if (name != nullptr) {
        CopyText(FileName, sizeof(FileName), name);
    } else {
        WideToNarrow(nameW, FileName, sizeof(FileName));
    }
    return true;
}

int File::Read(void* buffer, int size) {
    int result = RawRead(Handle, buffer, size);
    // Example: a 65536-byte read that fails on a pipe is tried once more as 20000 bytes, while a
    // failed read of 20000 or fewer, or one on a disk file, is not repeated.
    if (result < 0 && size > kDeviceReadSize && IsDeviceOrPipe(Handle)) {
        result = RawRead(Handle, buffer, kDeviceReadSize);
    }
    if (result < 0) {
        LastError = kFileReadFailed;
    }
    return result;
}

long long File::GetPosition() {
    LONG high = 0;
    DWORD low = SetFilePointer(Handle, 0, &high, FILE_CURRENT);
    // high holds the signed upper half and low the unsigned lower one, so high 1 and low 16 give
    // 4294967312.
    return (static_cast<long long>(high) << 32) | low;
}

long long File::GetLength() {
    SaveFilePos guard(*this);
    SetPosition(0, kFromEnd);
    return GetPosition();
}

bool File::SetPosition(long long offset, int origin) {
    if (Handle == INVALID_HANDLE_VALUE) {
        return true;
    }
    if (origin < kFromStart || origin > kFromEnd) {
        return false;
    }
    // A negative offset from the current position or the end becomes an absolute one: -10 from the
    // end of a 100-byte file becomes 90 from the start.
    if (offset < 0 && origin != kFromStart) {
        offset += origin == kFromCurrent ? GetPosition() : GetLength();
        origin = kFromStart;
    }
    static const DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LONG high = static_cast<LONG>(offset >> 32);
    // INVALID_SET_FILE_POINTER is also a valid low half of a large position, so the last error is
    // cleared first and only a real error code marks a failure.
    SetLastError(NO_ERROR);
    DWORD low =
        SetFilePointer(Handle, static_cast<LONG>(offset & 0xFFFFFFFF), &high, kMethods[origin]);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

bool File::Close() {
    bool closed = true;
    if (Handle != INVALID_HANDLE_VALUE) {
        closed = CloseHandle(Handle) != FALSE;
        Handle = INVALID_HANDLE_VALUE;
    }
    // Counted even when nothing was open, so a SaveFilePos that spans any Close call skips its
    // restore.
    ++CloseCount;
    return closed;
}

SaveFilePos::SaveFilePos(File& file)
    : SavedFile(&file), SavedPosition(file.GetPosition()), SavedCloseCount(file.CloseCount) {}

SaveFilePos::~SaveFilePos() {
    if (SavedFile->CloseCount == SavedCloseCount) {
        SavedFile->SetPosition(SavedPosition, kFromStart);
    }
}
