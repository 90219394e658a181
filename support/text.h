// Bounded text buffers. Every copy into a fixed buffer of the program goes
// through these helpers; none writes past the size it is given, and a cut never
// splits a double-byte character of the ANSI code page.
#ifndef VEXLOR_SUPPORT_TEXT_H
#define VEXLOR_SUPPORT_TEXT_H

#include <stdarg.h>

// Paths and texts of the program.
const int kPathSize = 1024;
// The buffers of the message ring and of translated messages.
const int kMessageSize = 512;

// Copies at most size-1 bytes and always terminates; returns false when src was cut.
bool CopyText(char* dest, int size, const char* src);
// Appends src to the text in dest; returns false when src was cut (or dest was full).
bool AppendText(char* dest, int size, const char* src);
// printf-style formatting for the program's own formats only, never for a
// translated text; returns false when the result was cut. It knows the
// conversions s, c, d, i, u, x, X and %, the flags "-" and "0", a width and a
// precision (digits or "*") and the lengths "l" and "ll"; other conversions
// give nothing.
bool FormatText(char* dest, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
bool FormatTextV(char* dest, int size, const char* format, va_list args);
// The number of bytes of text that fit into limit bytes without splitting a character.
int FitCharacters(const char* text, int limit);

#endif
