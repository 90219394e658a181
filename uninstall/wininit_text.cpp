#include "uninstall/wininit_text.h"

#include <string.h>

#include "support/text.h"

namespace {

const char kSectionHeader[] = "[Rename]";
const char kDeletionKey[] = "NUL=";
const char kLineEnd[] = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the line starting at line is the section header, in any letter case
// and with blanks around it.
bool IsSectionHeader(const char* line) {
    while (IsBlank(*line)) {
        ++line;
    }
    for (const char* h = kSectionHeader; *h != '\0'; ++h, ++line) {
        if (LowerAscii(*line) != LowerAscii(*h)) {
            return false;
        }
    }
    while (IsBlank(*line) || *line == '\r') {
        ++line;
    }
    return *line == '\n' || *line == '\0';
}

// The position just after the section header's line, or null without a section.
const char* FindSectionBody(const char* text) {
    for (const char* line = text; *line != '\0';) {
        const char* end = strchr(line, '\n');
        if (IsSectionHeader(line)) {
            return end != nullptr ? end + 1 : line + strlen(line);
        }
        if (end == nullptr) {
            break;
        }
        line = end + 1;
    }
    return nullptr;
}

bool EndsWithLineEnd(const char* text) {
    size_t length = strlen(text);
    return length == 0 || text[length - 1] == '\n';
}

// Inserts insertion at position, moving the rest of text behind it.
bool InsertText(char* text, int size, char* position, const char* insertion) {
    size_t length = strlen(text);
    size_t added = strlen(insertion);
    if (length + added >= static_cast<size_t>(size)) {
        return false;
    }
    memmove(position + added, position, length - (position - text) + 1);
    memcpy(position, insertion, added);
    return true;
}

// True when the line is a section header, which ends the section before it.
bool StartsSection(const char* line) {
    while (IsBlank(*line)) {
        ++line;
    }
    return *line == '[';
}

// True when the line holds the key "NUL" and then exactly the name, up to its end.
bool IsDeletionLine(const char* line, const char* name) {
    for (const char* k = kDeletionKey; *k != '\0'; ++k, ++line) {
        if (LowerAscii(*line) != LowerAscii(*k)) {
            return false;
        }
    }
    size_t length = strlen(name);
    if (strncmp(line, name, length) != 0) {
        return false;
    }
    line += length;
    return *line == '\r' || *line == '\n' || *line == '\0';
}

}  // namespace

bool AddRenameLine(char* text, int size, const char* name) {
    char line[kPathSize + sizeof(kSectionHeader) + 16];
    char* body = const_cast<char*>(FindSectionBody(text));
    if (body != nullptr) {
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
    return InsertText(text, size, text + strlen(text), line);
}

bool HasRenameLine(const char* text, const char* name) {
    const char* line = FindSectionBody(text);
    while (line != nullptr && *line != '\0' && !StartsSection(line)) {
        if (IsDeletionLine(line, name)) {
            return true;
        }
        line = strchr(line, '\n');
        if (line != nullptr) {
            ++line;
        }
    }
    return false;
}
