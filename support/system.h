// Operating-system helpers: the code page, names, the Windows family and files.
#ifndef VEXLOR_SUPPORT_SYSTEM_H
#define VEXLOR_SUPPORT_SYSTEM_H

#include <windows.h>

#include "support/characters.h"

// Reads the lead bytes of the ANSI code page in force.
CodePageInfo ReadCodePageInfo();
// 0 when equal ignoring case, -1 or 1 for the order, -2 when the comparison fails.
int CompareNames(const char* a, const char* b);
// Bytes written including the terminator, 0 on failure (the output is then empty).
int WideToNarrow(const wchar_t* source, char* buffer, int size);
// Copies up to and including the terminator, within size units.
void CopyWide(wchar_t* dest, int size, const wchar_t* source);
// A version of the NT family as one number that grows with the version and the build.
constexpr DWORD NtVersion(DWORD major, DWORD minor, DWORD build) {
    return major << 24 | minor << 16 | build;
}
// The system's version as NtVersion gives it on the NT family, 0 on the 9x family.
DWORD WinNtVersion();
// The major version on the NT family, 0 on the 9x family.
inline int WinNtMajorVersion() {
    return static_cast<int>(WinNtVersion() >> 24);
}
// True on 64-bit Windows, which keeps a registry view for each bitness.
bool RunsOn64BitWindows();
inline bool FileExists(const char* name) {
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

// The program's own full path; false when it does not fit the buffer.
bool GetProgramPath(char* path, int size);
// The current directory; false (and an empty text) when it cannot be read or does not fit.
bool GetCurrentFolder(char* path, int size);
// The full path of a file beside the program: its own path with the name part replaced.
bool PathBesideProgram(const char* fileName, char* path, int size);
// The folder that holds the program: its own path cut at the last backslash,
// which stays after a drive colon.
bool GetProgramFolder(char* path, int size);
// The temp folder, with its trailing backslash. It comes from the user's
// environment: on the NT family a program with administrator rights keeps out
// of it.
bool GetTempFolder(char* path, int size);
// The Windows folder and the system folder, each with its trailing backslash.
bool GetWindowsFolder(char* path, int size);
bool GetSystemFolder(char* path, int size);
// The Windows folder's Temp, with its trailing backslash: a temp folder that
// only administrators can point elsewhere. The system's shared Windows folder
// where it has one (Terminal Server 4.0 and 2000 on): on a Remote Desktop
// Session Host the Windows folder of a program may be one of the user's own.
bool GetWindowsTempFolder(char* path, int size);

#endif
