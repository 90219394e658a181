/*
 * Reads the program's own process token to tell whether it runs with the full half of a split
 * administrator token, or as one of the service accounts. The token functions are looked up at run
 * time, and the 9x family, which has no tokens, always gets false.
 */
#include "support/elevation.h"

#include <string.h>

#include "support/system.h"
#include "support/system_library.h"

namespace {

// Since Vista.
const int kFirstSplitTokenVersion = 6;
// A token's user: the account's SID follows the pointer to it.
struct AccountOfToken {
    // GetTokenInformation writes the SID into the bytes after user and points user at it, so
    // SECURITY_MAX_SID_SIZE leaves room for any SID.
    TOKEN_USER user;
    BYTE sid[SECURITY_MAX_SID_SIZE];
};

typedef BOOL(WINAPI OpenProcessTokenFunction)(HANDLE, DWORD, HANDLE*);
typedef BOOL(WINAPI GetTokenInformationFunction)(HANDLE, TOKEN_INFORMATION_CLASS, void*, DWORD,
                                                 DWORD*);

// One class of information about the program's own token; false on the 9x
// family, which has no tokens at all.
bool QueryOwnToken(TOKEN_INFORMATION_CLASS kind, void* information, DWORD size) {
    if (WinNtMajorVersion() == 0) {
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
    DWORD length = 0;
    // A buffer that is too small makes the call fail, and the information then counts as unknown.
    bool known = tokenInformation(token, kind, information, size, &length) != FALSE;
    CloseHandle(token);
    return known;
}

}  // namespace

bool RunsElevatedBesideUser() {
    // Full means the elevated half of a split token; Default means no split token, such as with
    // the consent prompt off; Limited means the user's own half.
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    return WinNtMajorVersion() >= kFirstSplitTokenVersion &&
           QueryOwnToken(TokenElevationType, &type, sizeof(type)) && type == TokenElevationTypeFull;
}

bool RunsAsServiceAccount() {
    AccountOfToken account;
    return QueryOwnToken(TokenUser, &account, sizeof(account)) &&
           IsServiceAccount(account.user.User.Sid);
}

bool IsServiceAccount(PSID account) {
    // S-1-5-18, S-1-5-19 and S-1-5-20.
    const SID* sid = static_cast<const SID*>(account);
    const SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    // Exactly one sub-authority rules out user accounts such as S-1-5-21-… and groups such as
    // S-1-5-32-544, which share the NT authority.
    return sid->SubAuthorityCount == 1 &&
           memcmp(&sid->IdentifierAuthority, &ntAuthority, sizeof(ntAuthority)) == 0 &&
           sid->SubAuthority[0] >= SECURITY_LOCAL_SYSTEM_RID &&
           sid->SubAuthority[0] <= SECURITY_NETWORK_SERVICE_RID;
}
