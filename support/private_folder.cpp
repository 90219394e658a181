#include "support/private_folder.h"

#include <stddef.h>

#include "support/file_changes.h"
#include "support/text.h"

namespace {

// Names taken by others (a folder of an earlier run that was cut off, or one
// that a user made to be in the way) are passed over up to this many times.
const int kFolderAttempts = 100;

const BYTE kInherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

}  // namespace

const PrivateFolderSecurity kPrivateFolderSecurity = {
    {SECURITY_DESCRIPTOR_REVISION, 0,
     SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED, 0, 0, 0,
     offsetof(PrivateFolderSecurity, list)},
    {ACL_REVISION, 0, sizeof(PrivateFolderSecurity) - offsetof(PrivateFolderSecurity, list), 2, 0},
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

bool MakePrivateFolder(const char* parent, const char* prefix, char* path, int size) {
    // The system only reads the descriptor.
    SECURITY_ATTRIBUTES security = {
        sizeof(security), const_cast<PrivateFolderSecurity*>(&kPrivateFolderSecurity), FALSE};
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
