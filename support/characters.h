// Character and path helpers over ANSI texts of the active code page. They step
// over double-byte characters as a whole, so that the second byte of such a
// character is never taken for a backslash or a slash.
#ifndef VEXLOR_SUPPORT_CHARACTERS_H
#define VEXLOR_SUPPORT_CHARACTERS_H

struct CodePageInfo {
    unsigned char LeadByte[256];      // 1 where the byte value starts a double-byte character
    unsigned char MultiByteCodePage;  // 1 when the code page has characters of more than one byte
};

// Built once before the entry point runs (the first program-wide object).
extern CodePageInfo LeadByteTable;

const char* NextCharacter(const char* position);
const char* LastCharacter(const char* text);
bool IsPathSeparator(char c);
char* GetNamePart(char* path);
const char* GetNamePart(const char* path);
// Appends a backslash unless the path is empty or already ends with one.
void AppendSeparator(char* path, int size);
// Removes trailing carriage returns, line feeds, blanks and tabs.
char* TrimLineEnd(char* text);

#endif
