/*
 * Byte-by-byte replacements for C string functions; none of them allocates or knows the code page.
 * Comparisons stop at the first terminator. Only StartsWithIgnoringCase folds case, through
 * LowerAscii, which maps A to Z alone.
 */
#include "support/strings.h"

namespace {

const int kLargestInt = 0x7FFFFFFF;

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsNumberBlank(char c) {
    // Space and the controls from tab through carriage return are skipped before a number.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int TextLength(const char* text) {
    int length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

int TextLengthWithin(const char* text, int limit) {
    int length = 0;
    while (length < limit && text[length] != '\0') {
        ++length;
    }
    return length;
}

const char* FindByte(const char* text, char c) {
    for (; *text != '\0'; ++text) {
        if (*text == c) {
            return text;
        }
    }
    return nullptr;
}

char* FindByte(char* text, char c) {
    return const_cast<char*>(FindByte(static_cast<const char*>(text), c));
}

bool TextEquals(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

bool StartsWith(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        // A text shorter than prefix fails here, because its terminator differs from the prefix
        // byte.
        if (*text != *prefix) {
            return false;
        }
    }
    return true;
}

bool SameLeadingBytes(const char* a, const char* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        // Both reached the same terminator at once, so nothing after it is compared. A count of 0
        // or less gives true.
        if (a[i] == '\0') {
            return true;
        }
    }
    return true;
}

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (LowerAscii(*text) != LowerAscii(*prefix)) {
            return false;
        }
    }
    return true;
}

int ReadNumber(const char* text) {
    while (IsNumberBlank(*text)) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Digits beyond the int range are read but no longer added, so value stays within long
        // long. For "99999999999" it stops at 9999999999 and clamps to 2147483647.
        if (value <= kLargestInt) {
            value = value * 10 + (*text - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > kLargestInt) {
        return kLargestInt;
    }
    // "-2147483648" reaches 2147483648, is negated, and is returned as the smallest int.
    return value < -kLargestInt - 1 ? -kLargestInt - 1 : static_cast<int>(value);
}
