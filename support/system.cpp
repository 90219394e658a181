#include "support/system.h"

#include "support/text.h"

CodePageInfo ReadCodePageInfo() {
    CodePageInfo info = {};
    for (int c = 0; c < 256; ++c) {
        info.LeadByte[c] = IsDBCSLeadByte(static_cast<BYTE>(c)) ? 1 : 0;
    }
    CPINFO codePage = {};
    GetCPInfo(CP_ACP, &codePage);
    info.MultiByteCodePage = codePage.MaxCharSize > 1 ? 1 : 0;
    return info;
}

int CompareNames(const char* a, const char* b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a, -1, b, -1) - 2;
}

int WideToNarrow(const wchar_t* source, char* buffer, int size) {
    int written = WideCharToMultiByte(CP_ACP, 0, source, -1, buffer, size, nullptr, nullptr);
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
    dest[i] = 0;
}

int WinNtMajorVersion() {
    static DWORD platform = static_cast<DWORD>(-1);
    static DWORD major = 0;
    if (platform == static_cast<DWORD>(-1)) {
        OSVERSIONINFOA version = {};
        version.dwOSVersionInfoSize = sizeof(version);
        GetVersionExA(&version);
        platform = version.dwPlatformId;
        major = version.dwMajorVersion;
    }
    return platform == VER_PLATFORM_WIN32_NT ? static_cast<int>(major) : 0;
}

bool FileExists(const char* name) {
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

bool GetProgramPath(char* path, int size) {
    DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    return length > 0 && length < static_cast<DWORD>(size);
}

bool GetCurrentFolder(char* path, int size) {
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(size), path);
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

bool PathBesideProgram(const char* fileName, char* path, int size) {
    if (!GetProgramPath(path, size)) {
        path[0] = '\0';
        return false;
    }
    char* name = GetNamePart(path);
    return CopyText(name, size - static_cast<int>(name - path), fileName);
}
