#include "support/text.h"

#include "support/characters.h"
#include "support/inline_helper.h"
#include "support/strings.h"

#include <string.h>

namespace {

// A width or precision of more digits is taken as this: no buffer is that large.
const int kLargestCount = 1 << 20;

// One conversion of a format: "%", flags, width, precision, length, letter.
struct Conversion {
    bool leftAligned;  // "-"
    bool zeroPadded;   // "0"
    int width;
    int precision;  // -1 when none is given
    int longs;      // "l" or "ll"
    char letter;
};

// The formatted text so far; what does not fit is dropped and marks the text cut.
struct Output {
    char* dest;
    int size;
    int used;
    bool cut;
};

void Put(Output& out, char c) {
    if (out.used < out.size - 1) {
        out.dest[out.used++] = c;
    } else {
        out.cut = true;
    }
}

void PutRepeated(Output& out, char c, int count) {
    for (int i = 0; i < count; ++i) {
        Put(out, c);
    }
}

// A field of the conversion's width: a sign, zeros, then the bytes, padded
// with blanks before or after.
void PutField(Output& out, const Conversion& conversion, bool negative, int zeros,
              const char* bytes, int length) {
    int padding = conversion.width - (negative ? 1 : 0) - zeros - length;
    if (!conversion.leftAligned) {
        PutRepeated(out, ' ', padding);
    }
    if (negative) {
        Put(out, '-');
    }
    PutRepeated(out, '0', zeros);
    for (int i = 0; i < length; ++i) {
        Put(out, bytes[i]);
    }
    if (conversion.leftAligned) {
        PutRepeated(out, ' ', padding);
    }
}

// The zeros that the precision or the "0" flag asks for go between the sign and
// the digits; a precision turns the "0" flag off, and a precision of 0 prints no
// digit for the value 0.
void PutNumber(Output& out, const Conversion& conversion, unsigned long long value, bool negative) {
    const unsigned base = conversion.letter == 'x' || conversion.letter == 'X' ? 16 : 10;
    const char* digits = conversion.letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[24];
    int count = 0;
    for (; value != 0 || (count == 0 && conversion.precision != 0); value /= base) {
        reversed[count++] = digits[value % base];
    }
    char ordered[24];
    for (int i = 0; i < count; ++i) {
        ordered[i] = reversed[count - 1 - i];
    }
    const int sign = negative ? 1 : 0;
    int zeros = conversion.precision > count ? conversion.precision - count : 0;
    if (conversion.zeroPadded && !conversion.leftAligned && conversion.precision < 0 &&
        conversion.width > sign + count) {
        zeros = conversion.width - sign - count;
    }
    PutField(out, conversion, negative, zeros, ordered, count);
}

void PutSigned(Output& out, const Conversion& conversion, long long value) {
    bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    PutNumber(out, conversion, magnitude, negative);
}

void PutText(Output& out, const Conversion& conversion, const char* text) {
    if (text == nullptr) {
        text = "(null)";
    }
    int length =
        conversion.precision >= 0 ? TextLengthWithin(text, conversion.precision) : TextLength(text);
    PutField(out, conversion, false, 0, text, length);
}

// A width or precision: digits, or "*" for the next argument.
INLINE_HELPER int ReadCount(const char*& p, va_list& args) {
    if (*p == '*') {
        ++p;
        return va_arg(args, int);
    }
    int count = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (count < kLargestCount) {
            count = count * 10 + (*p - '0');
        }
    }
    return count;
}

// Reads the conversion after a "%"; p ends after its letter.
Conversion ReadConversion(const char*& p, va_list& args) {
    Conversion conversion = {false, false, 0, -1, 0, '\0'};
    for (;; ++p) {
        if (*p == '-') {
            conversion.leftAligned = true;
        } else if (*p == '0') {
            conversion.zeroPadded = true;
        } else {
            break;
        }
    }
    conversion.width = ReadCount(p, args);
    if (conversion.width < 0) {
        conversion.leftAligned = true;
        conversion.width = -conversion.width;
    }
    if (*p == '.') {
        ++p;
        conversion.precision = ReadCount(p, args);
    }
    for (; *p == 'l'; ++p) {
        ++conversion.longs;
    }
    if (*p != '\0') {
        conversion.letter = *p++;
    }
    return conversion;
}

long long SignedArgument(const Conversion& conversion, va_list& args) {
    if (conversion.longs >= 2) {
        return va_arg(args, long long);
    }
    return conversion.longs == 1 ? va_arg(args, long) : va_arg(args, int);
}

unsigned long long UnsignedArgument(const Conversion& conversion, va_list& args) {
    if (conversion.longs >= 2) {
        return va_arg(args, unsigned long long);
    }
    return conversion.longs == 1 ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
}

void PutConversion(Output& out, const Conversion& conversion, va_list& args) {
    switch (conversion.letter) {
        case 's':
            PutText(out, conversion, va_arg(args, const char*));
            break;
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            PutField(out, conversion, false, 0, &c, 1);
            break;
        }
        case 'd':
        case 'i':
            PutSigned(out, conversion, SignedArgument(conversion, args));
            break;
        case 'u':
        case 'x':
        case 'X':
            PutNumber(out, conversion, UnsignedArgument(conversion, args), false);
            break;
        case '%':
            Put(out, '%');
            break;
        default:
            break;
    }
}

// The output went on past the cut, so a lead byte right before it may have
// lost its second byte: the cut moves back before that character.
void EndAtWholeCharacter(char* dest) {
    int last = static_cast<int>(LastCharacter(dest) - dest);
    if (dest[last] != '\0' && dest[last + 1] == '\0' &&
        LeadByteTable.LeadByte[static_cast<unsigned char>(dest[last])]) {
        dest[last] = '\0';
    }
}

}  // namespace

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
    int used = TextLengthWithin(dest, size);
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
    Output out = {dest, size, 0, false};
    va_list rest;
    va_copy(rest, args);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            Put(out, *p++);
            continue;
        }
        ++p;
        Conversion conversion = ReadConversion(p, rest);
        PutConversion(out, conversion, rest);
    }
    va_end(rest);
    dest[out.used] = '\0';
    if (out.cut) {
        EndAtWholeCharacter(dest);
    }
    return !out.cut;
}
