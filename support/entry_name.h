// The names of the entries of the list of installed files, as the setup measures
// them and the uninstall removes them: the full name of a list entry, which must
// lie inside the installation folder, and the spare name of an entry in use.
#ifndef VEXLOR_SUPPORT_ENTRY_NAME_H
#define VEXLOR_SUPPORT_ENTRY_NAME_H

// Spare names are numbered from 0 to this less one.
const int kSpareNameCount = 1000;

// The installation folder of a program: its full path cut at the last backslash,
// which stays after a drive colon. False when the path holds no backslash.
bool GetInstallationFolder(const char* programPath, char* folder, int size);

// Joins the entry to folder (which ends with a separator) and resolves the result
// to a full name (kPathSize bytes). False, with fullName empty, when the entry
// does not lie strictly inside the folder (a rooted, drive or UNC path, ".."
// leading out, or the folder itself) or its name does not fit the buffer: such
// an entry is passed over, never cut.
bool ResolveEntry(const char* folder, const char* entry, char* fullName, int size);

// The spare name "<fullName>.<number>.tmp"; false when it does not fit the buffer.
bool FormatSpareName(const char* fullName, int number, char* spareName, int size);
// The first free spare name; the last number when all are taken. False when the
// name does not fit the buffer.
bool FindSpareName(const char* fullName, char* spareName, int size);

#endif
