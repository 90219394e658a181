#include "support/text.h"

#include "support/characters.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

int FitCharacters(const char* text, int limit) {
    int length = 0;
    while (text[length] != '\0') {
        int next = static_cast<int>(NextCharacter(text + length) - text);
        if (next > limit) {
            break;
        }
        length = next;
    }
    return length;
}

bool CopyText(char* dest, int size, const char* src) {
    if (size <= 0) {
        return false;
    }
    int length = FitCharacters(src, size - 1);
    memmove(dest, src, length);
    dest[length] = '\0';
    return src[length] == '\0';
}

bool AppendText(char* dest, int size, const char* src) {
    int used = static_cast<int>(strnlen(dest, size));
    if (used >= size) {
        return false;
    }
    return CopyText(dest + used, size - used, src);
}

bool FormatText(char* dest, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool whole = FormatTextV(dest, size, format, args);
    va_end(args);
    return whole;
}

bool FormatTextV(char* dest, int size, const char* format, va_list args) {
    if (size <= 0) {
        return false;
    }
    int length = vsnprintf(dest, size, format, args);
    if (length >= 0 && length < size) {
        return true;
    }
    // Cut at a byte (some runtimes then return -1 and leave no terminator).
    // The output went on past the cut, so a lead byte right before it has lost
    // its second byte: the cut moves back before that character.
    dest[size - 1] = '\0';
    int last = static_cast<int>(LastCharacter(dest) - dest);
    if (dest[last] != '\0' && dest[last + 1] == '\0' &&
        LeadByteTable.LeadByte[static_cast<unsigned char>(dest[last])]) {
        dest[last] = '\0';
    }
    return false;
}
