// Folders that only administrators and the system can change, for files that
// the program writes with administrator rights and then has run: the user's own
// programs, which run without those rights, can neither put anything into such
// a folder nor change what is in it. The NT family only; the 9x family has no
// rights to protect.
#ifndef VEXLOR_SUPPORT_PRIVATE_FOLDER_H
#define VEXLOR_SUPPORT_PRIVATE_FOLDER_H

#include <windows.h>

// The folder's security, as the system keeps a self-relative descriptor: the
// header, then the list it points to, a protected one that grants full control to
// Administrators and SYSTEM alone, inherited by every file and folder made in it.
// No owner and no group: the folder's owner is its creator.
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
struct PrivateFolderSecurity {
    SECURITY_DESCRIPTOR_RELATIVE header;
    ACL list;
    AllowedAce<TwoPartSid> administrators;
    AllowedAce<OnePartSid> system;
};
extern const PrivateFolderSecurity kPrivateFolderSecurity;

// Creates a new folder in parent (which ends with a separator), named prefix,
// this process's number and an attempt number. Only a folder that this call
// creates is taken: an existing name is never used, the next number is tried.
// path receives the folder without a trailing separator.
bool MakePrivateFolder(const char* parent, const char* prefix, char* path, int size);

#endif
