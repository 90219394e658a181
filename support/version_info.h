// Strings of a file's version resource, through version.dll, which every Windows
// from 95 and NT 3.51 on has in its system folder.
#ifndef VEXLOR_SUPPORT_VERSION_INFO_H
#define VEXLOR_SUPPORT_VERSION_INFO_H

// A version resource larger than this is not read.
const int kVersionInfoSize = 16384;

// The string of that name ("ProductVersion", "CompanyName", ...) in the first
// language the resource lists. False, with text empty, when the file has no
// version resource, the string is missing or empty, or it does not fit.
bool GetVersionString(const char* fileName, const char* name, char* text, int size);

#endif
