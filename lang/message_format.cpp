/*
 * Copies format into dest one piece at a time: the first "%s" inserts argument, "%%" gives one
 * percent sign, and anything else goes one whole character at a time. When a piece does not fit,
 * only the part that FitCharacters allows is copied, dest is terminated, and the function returns
 * false.
 */
#include "lang/message_format.h"

#include "support/characters.h"
#include "support/text.h"
#include "support/strings.h"

#include <string.h>

bool FormatMessageText(char* dest, int size, const char* format, const char* argument) {
    if (size <= 0) {
        return false;
    }
    if (argument == nullptr) {
        argument = "";
    }
    int used = 0;
    bool argumentUsed = false;
    const char* p = format;
    while (*p != '\0') {
        const char* piece = p;
        int length;
        // After the argument is used, a later "%s" falls to the last branch and is copied
        // literally, character by character.
        if (p[0] == '%' && p[1] == 's' && !argumentUsed) {
            argumentUsed = true;
            piece = argument;
            length = TextLength(argument);
            p += 2;
        } else if (p[0] == '%' && p[1] == '%') {
            length = 1;
            p += 2;
        } else {
            // One whole character, so that a cut never splits a double-byte one.
            const char* next = NextCharacter(p);
            length = static_cast<int>(next - p);
            p = next;
        }
        // For example, with size 8 and used 5, two bytes are left for this piece before the
        // terminator.
        int fits = length <= size - 1 - used ? length : FitCharacters(piece, size - 1 - used);
        if (fits > length) {
            fits = length;
        }
        memcpy(dest + used, piece, fits);
        used += fits;
        if (fits < length) {
            dest[used] = '\0';
            return false;
        }
    }
    dest[used] = '\0';
    return true;
}
