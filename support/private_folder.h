// Folders that only administrators and the system can change, for files that
// the program writes with administrator rights and then has run: the user's own
// programs, which run without those rights, can neither put anything into such
// a folder nor change what is in it. The NT family only; the 9x family has no
// rights to protect.
#ifndef VEXLOR_SUPPORT_PRIVATE_FOLDER_H
#define VEXLOR_SUPPORT_PRIVATE_FOLDER_H

#include <windows.h>

// The folder's security, as a self-relative descriptor: a protected list that
// grants full control to Administrators and SYSTEM alone, inherited by every
// file and folder made in it.
const SECURITY_DESCRIPTOR* PrivateFolderSecurity();
int PrivateFolderSecuritySize();

// Creates a new folder in parent (which ends with a separator), named prefix,
// this process's number and an attempt number. Only a folder that this call
// creates is taken: an existing name is never used, the next number is tried.
// path receives the folder without a trailing separator.
bool MakePrivateFolder(const char* parent, const char* prefix, char* path, int size);

#endif
