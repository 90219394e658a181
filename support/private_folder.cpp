/*
 * Makes folders with a fixed, self-relative security descriptor and a name drawn from system
 * random bytes. kPrivateFolderSecurity is one constant struct whose header points at its own owner
 * and list by offset, so MakePrivateFolder can hand its address straight to MakeFolder. The bytes
 * come through a RandomSource, by default FillSystemRandomBytes, which tries RtlGenRandom first
 * and then CryptoAPI, each looked up in advapi32.
 */
#include "support/private_folder.h"

#include <stddef.h>
#include <wincrypt.h>

#include "support/file_changes.h"
#include "support/system_library.h"
#include "support/text.h"

namespace {

// A name drawn again is taken by someone else only by a chance of one in 2^64:
// a few draws are plenty.
const int kFolderAttempts = 8;
// Two parts of 32 bits, each written as eight hexadecimal digits.
const int kNameParts = 2;

// Files and subfolders made in the folder inherit each entry.
const BYTE kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
constexpr TwoPartSid kAdministrators = {
    SID_REVISION, 2, SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}};

typedef BOOLEAN(WINAPI RtlGenRandomFunction)(void*, ULONG);
typedef BOOL(WINAPI AcquireContextFunction)(HCRYPTPROV*, LPCSTR, LPCSTR, DWORD, DWORD);
typedef BOOL(WINAPI GenRandomFunction)(HCRYPTPROV, DWORD, BYTE*);
typedef BOOL(WINAPI ReleaseContextFunction)(HCRYPTPROV, DWORD);

AnyFunction FindAdvapiFunction(const char* name) {
    // GetModuleHandleA does not load the library: when advapi32 is not loaded yet, the handle is
    // null and FindFunction gives null, so the callers report no bytes.
    return FindFunction(GetModuleHandleA("advapi32.dll"), name);
}

}  // namespace

// The offsets and sizes come from the struct itself. The owner and list offsets count from its
// start, and the group and audit list are 0, meaning absent. The list's size runs from list to the
// struct's end, so it covers both entries.
const PrivateFolderSecurity kPrivateFolderSecurity = {
    {SECURITY_DESCRIPTOR_REVISION, 0,
     SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED,
     offsetof(PrivateFolderSecurity, owner), 0, 0, offsetof(PrivateFolderSecurity, list)},
    kAdministrators,
    {ACL_REVISION, 0, sizeof(PrivateFolderSecurity) - offsetof(PrivateFolderSecurity, list), 2, 0},
    {{ACCESS_ALLOWED_ACE_TYPE, kInherited, sizeof(AllowedAce<TwoPartSid>)},
     FILE_ALL_ACCESS,
     kAdministrators},
    {{ACCESS_ALLOWED_ACE_TYPE, kInherited, sizeof(AllowedAce<OnePartSid>)},
     FILE_ALL_ACCESS,
     {SID_REVISION, 1, SECURITY_NT_AUTHORITY, {SECURITY_LOCAL_SYSTEM_RID}}},
};

bool FillFromRtlGenRandom(BYTE* bytes, int size) {
    // advapi32 exports RtlGenRandom under this name alone.
    auto generate =
        reinterpret_cast<RtlGenRandomFunction*>(FindAdvapiFunction("SystemFunction036"));
    return generate != nullptr && generate(bytes, static_cast<ULONG>(size));
}

bool FillFromCryptoApi(BYTE* bytes, int size) {
    auto acquire =
        reinterpret_cast<AcquireContextFunction*>(FindAdvapiFunction("CryptAcquireContextA"));
    auto generate = reinterpret_cast<GenRandomFunction*>(FindAdvapiFunction("CryptGenRandom"));
    auto release =
        reinterpret_cast<ReleaseContextFunction*>(FindAdvapiFunction("CryptReleaseContext"));
    HCRYPTPROV provider = 0;
    // No key container: the random bytes need none.
    if (acquire == nullptr || generate == nullptr || release == nullptr ||
        !acquire(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        return false;
    }
    bool filled = generate(provider, static_cast<DWORD>(size), bytes) != FALSE;
    // The provider is released whether or not generate filled the bytes.
    release(provider, 0);
    return filled;
}

bool FillSystemRandomBytes(BYTE* bytes, int size) {
    return FillFromRtlGenRandom(bytes, size) || FillFromCryptoApi(bytes, size);
}

bool MakePrivateFolder(const char* parent, const char* prefix, char* path, int size,
                       RandomSource random) {
    // The system only reads the descriptor.
    SECURITY_ATTRIBUTES security = {
        sizeof(security), const_cast<PrivateFolderSecurity*>(&kPrivateFolderSecurity), FALSE};
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        DWORD name[kNameParts];
        // Either failure ends the loop at once: another draw from a failing source, or into a
        // buffer too small, would fail the same way.
        if (!random(reinterpret_cast<BYTE*>(name), sizeof(name)) ||
            !FormatText(path, size, "%s%s%08lx%08lx", parent, prefix, name[0], name[1])) {
            break;
        }
        if (MakeFolder(path, &security)) {
            return true;
        }
        // Only a name that is already taken is worth another draw; any other error from MakeFolder
        // would recur.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    // The path is left empty on every failure; size must be at least 1 for this write.
    path[0] = '\0';
    return false;
}
