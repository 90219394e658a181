#include "support/elevation.h"

#include <windows.h>

#include "support/system.h"
#include "support/system_library.h"

namespace {

// Since Vista; the 9x family has no tokens at all.
const int kFirstSplitTokenVersion = 6;

typedef BOOL(WINAPI OpenProcessTokenFunction)(HANDLE, DWORD, HANDLE*);
typedef BOOL(WINAPI GetTokenInformationFunction)(HANDLE, TOKEN_INFORMATION_CLASS, void*, DWORD,
                                                 DWORD*);

}  // namespace

bool RunsElevatedBesideUser() {
    if (WinNtMajorVersion() < kFirstSplitTokenVersion) {
        return false;
    }
    HMODULE advapi = GetModuleHandleA("advapi32.dll");
    auto openToken =
        reinterpret_cast<OpenProcessTokenFunction*>(FindFunction(advapi, "OpenProcessToken"));
    auto tokenInformation =
        reinterpret_cast<GetTokenInformationFunction*>(FindFunction(advapi, "GetTokenInformation"));
    HANDLE token = nullptr;
    if (openToken == nullptr || tokenInformation == nullptr ||
        !openToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD length = 0;
    bool full = tokenInformation(token, TokenElevationType, &type, sizeof(type), &length) &&
                type == TokenElevationTypeFull;
    CloseHandle(token);
    return full;
}
