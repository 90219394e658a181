/*
 * Wraps Windows calls in helpers over fixed-size buffers that return false when a result does not
 * fit; some also clear the text. Functions that only newer systems export are found by name in
 * kernel32 at run time. The NT version is read once and cached in statics for WinNtMajorVersion
 * and RunsOn64BitWindows. The Windows, system and Windows Temp folders share one routine that
 * appends the separator.
 */
#include "support/system.h"

#include "support/entry_name.h"
#include "support/system_library.h"
#include "support/text.h"

CodePageInfo ReadCodePageInfo() {
    CodePageInfo info = {};
    for (int c = 0; c < 256; ++c) {
        info.LeadByte[c] = IsDBCSLeadByte(static_cast<BYTE>(c)) ? 1 : 0;
    }
    CPINFO codePage = {};
    GetCPInfo(CP_ACP, &codePage);
    // When GetCPInfo fails, MaxCharSize stays 0, so the code page counts as single-byte.
    info.MultiByteCodePage = codePage.MaxCharSize > 1 ? 1 : 0;
    return info;
}

int CompareNames(const char* a, const char* b) {
    // CompareStringA gives 1, 2 or 3 for less, equal or greater, and 0 on failure. Subtracting 2
    // maps these to -1, 0, 1 and -2.
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a, -1, b, -1) - 2;
}

int WideToNarrow(const wchar_t* source, char* buffer, int size) {
    int written = WideCharToMultiByte(CP_ACP, 0, source, -1, buffer, size, nullptr, nullptr);
    // On failure the buffer is emptied only when it has room for a terminator.
    if (written == 0 && size > 0) {
        buffer[0] = '\0';
    }
    return written;
}

void CopyWide(wchar_t* dest, int size, const wchar_t* source) {
    if (size <= 0) {
        return;
    }
    int i = 0;
    for (; i < size - 1 && source[i] != 0; ++i) {
        dest[i] = source[i];
    }
    // The copy always ends with a terminator, cutting source to size - 1 units.
    dest[i] = 0;
}

DWORD WinNtVersion() {
    // Zero at the start, so that the program's file holds no initialised data.
    static bool known = false;
    static DWORD ntVersion = 0;
    if (!known) {
        OSVERSIONINFOA version = {};
        version.dwOSVersionInfoSize = sizeof(version);
        GetVersionExA(&version);
        if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
            // Only the low word of the build goes in, below the minor version: 6.1 build 7601
            // gives 0x06011DB1.
            ntVersion = NtVersion(version.dwMajorVersion, version.dwMinorVersion,
                                  LOWORD(version.dwBuildNumber));
        }
        known = true;
    }
    return ntVersion;
}

bool RunsOn64BitWindows() {
    // From XP on, for programs of either bitness; older systems are 32-bit alone.
    typedef void(WINAPI NativeSystemInfoFunction)(SYSTEM_INFO*);
    auto nativeSystemInfo = reinterpret_cast<NativeSystemInfoFunction*>(
        FindFunction(GetModuleHandleA("kernel32.dll"), "GetNativeSystemInfo"));
    // The 9x family gives 0 here and has no 64-bit edition.
    if (WinNtMajorVersion() == 0 || nativeSystemInfo == nullptr) {
        return false;
    }
    SYSTEM_INFO system = {};
    nativeSystemInfo(&system);
    const WORD architecture = system.wProcessorArchitecture;
    return architecture == PROCESSOR_ARCHITECTURE_AMD64 ||
           architecture == PROCESSOR_ARCHITECTURE_ARM64 ||
           architecture == PROCESSOR_ARCHITECTURE_IA64;
}

bool GetProgramPath(char* path, int size) {
    DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    // A path that does not fit comes back cut, with a length equal to size, so only a length below
    // size counts.
    return length > 0 && length < static_cast<DWORD>(size);
}

bool GetCurrentFolder(char* path, int size) {
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), path);
    // When the buffer is too small, the call returns the size it needs including the terminator,
    // so any length of size or more did not fit.
    if (length == 0 || length >= static_cast<DWORD>(size)) {
        path[0] = '\0';
        return false;
    }
    return true;
}

bool GetTempFolder(char* path, int size) {
    DWORD length = GetTempPathA(static_cast<DWORD>(size), path);
    return length != 0 && length < static_cast<DWORD>(size);
}

bool GetProgramFolder(char* path, int size) {
    char program[kPathSize];
    if (!GetProgramPath(program, sizeof(program)) || !GetInstallationFolder(program, path, size)) {
        path[0] = '\0';
        return false;
    }
    return true;
}

namespace {

typedef UINT(WINAPI FolderFunction)(LPSTR, UINT);

bool GetFolderWithSeparator(FolderFunction* folder, char* path, int size) {
    // Room for the separator too.
    UINT length = folder(path, static_cast<UINT>(size));
    // One byte is kept for the separator. With size 10, "C:\WINNT" (length 8) passes because 9 is
    // below 10, leaving room for the backslash and the terminator.
    if (length == 0 || length + 1 >= static_cast<UINT>(size)) {
        path[0] = '\0';
        return false;
    }
    AppendSeparator(path, size);
    return true;
}

}  // namespace

bool GetWindowsFolder(char* path, int size) {
    return GetFolderWithSeparator(GetWindowsDirectoryA, path, size);
}

bool GetSystemFolder(char* path, int size) {
    return GetFolderWithSeparator(GetSystemDirectoryA, path, size);
}

bool GetWindowsTempFolder(char* path, int size) {
    auto shared = reinterpret_cast<FolderFunction*>(
        FindFunction(GetModuleHandleA("kernel32.dll"), "GetSystemWindowsDirectoryA"));
    // Without GetSystemWindowsDirectoryA, the Windows folder that GetWindowsDirectoryA reports is
    // used.
    return GetFolderWithSeparator(shared != nullptr ? shared : GetWindowsDirectoryA, path, size) &&
           AppendText(path, size, "Temp\\");
}

bool PathBesideProgram(const char* fileName, char* path, int size) {
    if (!GetProgramPath(path, size)) {
        path[0] = '\0';
        return false;
    }
    char* name = GetNamePart(path);
    // The file name is written over the program's name, in the room left after the folder part.
    return CopyText(name, size - static_cast<int>(name - path), fileName);
}
