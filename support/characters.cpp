/*
 * Steps through ANSI texts of the active code page by whole characters, using the lead-byte table,
 * so the second byte of a double-byte character is never read as a separator. The path helpers
 * build on that step to find a text's last character and a path's name part.
 */
#include "support/characters.h"

#include "support/text.h"
#include "support/strings.h"

const char* NextCharacter(const char* position) {
    // A lead byte just before the terminator counts as one byte, so the step never passes the end.
    if (LeadByteTable.LeadByte[(unsigned char)position[0]] && position[1] != '\0') {
        return position + 2;
    }
    return position + 1;
}

// Steps by characters only where the code page has double-byte ones.
static const char* Step(const char* position) {
    return LeadByteTable.MultiByteCodePage ? NextCharacter(position) : position + 1;
}

const char* LastCharacter(const char* text) {
    const char* last = text;
    // An empty text yields the text itself, which points at its terminator.
    for (const char* p = text; *p != '\0'; p = Step(p)) {
        last = p;
    }
    return last;
}

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

const char* GetNamePart(const char* path) {
    const char* name = nullptr;
    for (const char* p = path; *p != '\0'; p = Step(p)) {
        if (IsPathSeparator(*p)) {
            name = p + 1;
        }
    }
    if (name != nullptr) {
        return name;
    }
    // With no separator, "C:x.txt" yields "x.txt"; the first byte must be a whole character, so
    // that the colon is not a double-byte character's second byte.
    if (path[0] != '\0' && path[1] == ':' && Step(path) == path + 1) {
        return path + 2;
    }
    return path;
}

char* GetNamePart(char* path) {
    return path + (GetNamePart(static_cast<const char*>(path)) - path);
}

void AppendSeparator(char* path, int size) {
    if (path[0] != '\0' && *LastCharacter(path) != '\\') {
        AppendText(path, size, "\\");
    }
}

char* TrimLineEnd(char* text) {
    int length = TextLength(text);
    while (length > 0) {
        char c = text[length - 1];
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') {
            break;
        }
        text[--length] = '\0';
    }
    return text;
}
