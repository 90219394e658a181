#include "support/private_folder.h"

#include <stddef.h>

#include "support/file_changes.h"
#include "support/text.h"

namespace {

// Names taken by others (a folder of an earlier run that was cut off, or one
// that a user made to be in the way) are passed over up to this many times.
const int kFolderAttempts = 100;

// A security identifier with its two or one sub-authorities.
struct TwoPartSid {
    BYTE revision;
    BYTE subAuthorityCount;
    SID_IDENTIFIER_AUTHORITY authority;
    DWORD subAuthority[2];
};
struct OnePartSid {
    BYTE revision;
    BYTE subAuthorityCount;
    SID_IDENTIFIER_AUTHORITY authority;
    DWORD subAuthority[1];
};

template <class Sid>
struct AllowedAce {
    ACE_HEADER header;
    ACCESS_MASK mask;
    Sid sid;
};

// Laid out as the system keeps a self-relative descriptor: the header, then the
// list it points to. No owner and no group: the folder's owner is its creator.
struct FolderSecurity {
    SECURITY_DESCRIPTOR_RELATIVE header;
    ACL list;
    AllowedAce<TwoPartSid> administrators;
    AllowedAce<OnePartSid> system;
};

const BYTE kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

const FolderSecurity kFolderSecurity = {
    {SECURITY_DESCRIPTOR_REVISION, 0,
     SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED, 0, 0, 0,
     offsetof(FolderSecurity, list)},
    {ACL_REVISION, 0, sizeof(FolderSecurity) - offsetof(FolderSecurity, list), 2, 0},
    {{ACCESS_ALLOWED_ACE_TYPE, kInherited, sizeof(AllowedAce<TwoPartSid>)},
     FILE_ALL_ACCESS,
     {SID_REVISION,
      2,
      SECURITY_NT_AUTHORITY,
      {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}}},
    {{ACCESS_ALLOWED_ACE_TYPE, kInherited, sizeof(AllowedAce<OnePartSid>)},
     FILE_ALL_ACCESS,
     {SID_REVISION, 1, SECURITY_NT_AUTHORITY, {SECURITY_LOCAL_SYSTEM_RID}}},
};

}  // namespace

const SECURITY_DESCRIPTOR* PrivateFolderSecurity() {
    return reinterpret_cast<const SECURITY_DESCRIPTOR*>(&kFolderSecurity);
}

int PrivateFolderSecuritySize() {
    return sizeof(kFolderSecurity);
}

bool MakePrivateFolder(const char* parent, const char* prefix, char* path, int size) {
    // The system only reads the descriptor.
    SECURITY_ATTRIBUTES security = {
        sizeof(security), const_cast<SECURITY_DESCRIPTOR*>(PrivateFolderSecurity()), FALSE};
    const DWORD process = GetCurrentProcessId();
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        if (!FormatText(path, size, "%s%s%lx-%d", parent, prefix, process, attempt)) {
            break;
        }
        if (MakeFolder(path, &security)) {
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    path[0] = '\0';
    return false;
}
