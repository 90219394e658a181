// Small string helpers over NUL-terminated byte texts. The program links no C
// library, so these stand in for its string functions; they work byte by byte
// and know nothing of the code page. Plain C++, without Windows.
#ifndef VEXLOR_SUPPORT_STRINGS_H
#define VEXLOR_SUPPORT_STRINGS_H

// The bytes before the terminator.
int TextLength(const char* text);
// The bytes before the terminator, at most limit.
int TextLengthWithin(const char* text, int limit);
// The first byte c in text, or null; never the terminator.
const char* FindByte(const char* text, char c);
char* FindByte(char* text, char c);
bool TextEquals(const char* a, const char* b);
// True when text begins with the bytes of prefix.
bool StartsWith(const char* text, const char* prefix);
// True when the first count bytes of a and b are equal, or both end equal before them.
bool SameLeadingBytes(const char* a, const char* b, int count);
// The same as StartsWith, with the ASCII letters of both in either case.
bool StartsWithIgnoringCase(const char* text, const char* prefix);
// The decimal number at the start of text, after blanks and a sign, as far as
// its digits go; 0 when there is none. A number beyond the range of int gives
// the nearest int.
int ReadNumber(const char* text);

#endif
