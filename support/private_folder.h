// Folders that only administrators and the system can change, for files that
// the program writes with administrator rights and then has run: the user's own
// programs, which run without those rights, can neither put anything into such
// a folder nor change what is in it, nor know its name before it is made. The
// NT family only; the 9x family has no rights to protect.
#ifndef VEXLOR_SUPPORT_PRIVATE_FOLDER_H
#define VEXLOR_SUPPORT_PRIVATE_FOLDER_H

#include <windows.h>

// The folder's security, as the system keeps a self-relative descriptor: the
// header, the owner, Administrators (not the account that made the folder,
// which may also run the user's unelevated programs, and an owner may always
// change the list), then the list it points to, a protected one that grants full
// control to Administrators and SYSTEM alone, inherited by every file and folder
// made in it. No group.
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
    TwoPartSid owner;
    ACL list;
    AllowedAce<TwoPartSid> administrators;
    AllowedAce<OnePartSid> system;
};
extern const PrivateFolderSecurity kPrivateFolderSecurity;

// Fills size bytes from a source of random bytes; false when it cannot.
typedef bool (*RandomSource)(BYTE* bytes, int size);
// The system's sources: RtlGenRandom (XP on) and CryptoAPI's (NT 4.0 and 2000).
bool FillFromRtlGenRandom(BYTE* bytes, int size);
bool FillFromCryptoApi(BYTE* bytes, int size);
// The first of the two that the system has.
bool FillSystemRandomBytes(BYTE* bytes, int size);

// Creates a new folder in parent (which ends with a separator), named prefix
// and 64 random bits in hexadecimal, which nobody can take in advance. Only a
// folder that this call creates is taken: an existing name is never used, a new
// one is drawn. Without random bytes there is no folder. path receives the
// folder without a trailing separator.
bool MakePrivateFolder(const char* parent, const char* prefix, char* path, int size,
                       RandomSource random = FillSystemRandomBytes);

#endif
