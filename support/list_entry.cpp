#include "support/list_entry.h"

#include "support/characters.h"

namespace {

// Reads one line, without its line feed, into line; false at the end of the
// list. fits is false when the line did not fit or held a NUL byte, which would
// cut its name short; the whole line has been read all the same.
bool ReadWholeLine(FILE* list, char* line, int size, bool* fits) {
    int c = getc(list);
    if (c == EOF) {
        return false;
    }
    int length = 0;
    *fits = true;
    for (; c != EOF && c != '\n'; c = getc(list)) {
        if (c == '\0' || length >= size - 1) {
            *fits = false;
        } else {
            line[length++] = static_cast<char>(c);
        }
    }
    line[length] = '\0';
    return true;
}

}  // namespace

bool ReadListEntry(FILE* list, char* line, int size) {
    bool fits = true;
    while (ReadWholeLine(list, line, size, &fits)) {
        if (fits && TrimLineEnd(line)[0] != '\0') {
            return true;
        }
    }
    line[0] = '\0';
    return false;
}

bool IsRelativeEntry(const char* entry) {
    if (IsPathSeparator(entry[0])) {
        return false;
    }
    return entry[0] == '\0' || entry[1] != ':';
}
