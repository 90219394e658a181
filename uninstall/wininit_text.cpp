#include "uninstall/wininit_text.h"

#include <string.h>

#include "support/inline_helper.h"
#include "support/strings.h"
#include "support/text.h"

namespace {

const char kSectionHeader[] = "[Rename]";
const char kDeletionKey[] = "NUL=";
const char kLineEnd[] = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* text) {
    while (IsBlank(*text)) {
        ++text;
    }
    return text;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text after prefix, which it starts with in any letter case; null when it
// does not.
INLINE_HELPER const char* AfterPrefix(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++prefix, ++text) {
        if (LowerAscii(*text) != LowerAscii(*prefix)) {
            return nullptr;
        }
    }
    return text;
}

// True when the line starting at line is the section header, in any letter case
// and with blanks around it.
bool IsSectionHeader(const char* line) {
    const char* rest = AfterPrefix(SkipBlanks(line), kSectionHeader);
    if (rest == nullptr) {
        return false;
    }
    while (IsBlank(*rest) || *rest == '\r') {
        ++rest;
    }
    return *rest == '\n' || *rest == '\0';
}

const int kNoSection = -1;

// The offset just after the section header's line, or kNoSection.
INLINE_HELPER int FindSectionBody(const char* text) {
    for (const char* line = text; *line != '\0';) {
        const char* end = FindByte(line, '\n');
        if (IsSectionHeader(line)) {
            return static_cast<int>((end != nullptr ? end + 1 : line + TextLength(line)) - text);
        }
        if (end == nullptr) {
            break;
        }
        line = end + 1;
    }
    return kNoSection;
}

bool EndsWithLineEnd(const char* text) {
    int length = TextLength(text);
    return length == 0 || text[length - 1] == '\n';
}

// Inserts insertion at position, moving the rest of text behind it.
INLINE_HELPER bool InsertText(char* text, int size, char* position, const char* insertion) {
    int length = TextLength(text);
    int added = TextLength(insertion);
    if (length + added >= size) {
        return false;
    }
    memmove(position + added, position, length - (position - text) + 1);
    memcpy(position, insertion, added);
    return true;
}

// True when the line is a section header, which ends the section before it.
bool StartsSection(const char* line) {
    return *SkipBlanks(line) == '[';
}

// True when the line holds the key "NUL" and then exactly the name, up to its end.
bool IsDeletionLine(const char* line, const char* name) {
    const char* rest = AfterPrefix(line, kDeletionKey);
    if (rest == nullptr || !StartsWith(rest, name)) {
        return false;
    }
    rest += TextLength(name);
    return *rest == '\r' || *rest == '\n' || *rest == '\0';
}

}  // namespace

bool AddRenameLine(char* text, int size, const char* name) {
    char line[kPathSize + sizeof(kSectionHeader) + 16];
    int bodyOffset = FindSectionBody(text);
    if (bodyOffset != kNoSection) {
        char* body = text + bodyOffset;
        // A header on the file's last line has no line end of its own yet.
        bool headerEnded = body > text && body[-1] == '\n';
        if (!FormatText(line, sizeof(line), "%sNUL=%s%s", headerEnded ? "" : kLineEnd, name,
                        kLineEnd)) {
            return false;
        }
        return InsertText(text, size, body, line);
    }
    if (!FormatText(line, sizeof(line), "%s%s%sNUL=%s%s", EndsWithLineEnd(text) ? "" : kLineEnd,
                    kSectionHeader, kLineEnd, name, kLineEnd)) {
        return false;
    }
    return InsertText(text, size, text + TextLength(text), line);
}

bool HasRenameLine(const char* text, const char* name) {
    int bodyOffset = FindSectionBody(text);
    const char* line = bodyOffset != kNoSection ? text + bodyOffset : nullptr;
    while (line != nullptr && *line != '\0' && !StartsSection(line)) {
        if (IsDeletionLine(line, name)) {
            return true;
        }
        line = FindByte(line, '\n');
        if (line != nullptr) {
            ++line;
        }
    }
    return false;
}
