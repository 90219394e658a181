#include "uninstall/list_entry.h"

#include <string.h>

#include "support/characters.h"

namespace {

bool EndsLine(const char* piece) {
    size_t length = strlen(piece);
    return length > 0 && piece[length - 1] == '\n';
}

// Reads one line into line; false at the end of the list or when the line did
// not fit, in which case the rest of it has been read and dropped.
bool ReadWholeLine(FILE* list, char* line, int size, bool* fits) {
    if (fgets(line, size, list) == nullptr) {
        return false;
    }
    *fits = true;
    while (!EndsLine(line) && !feof(list)) {
        *fits = false;
        if (fgets(line, size, list) == nullptr) {
            break;
        }
    }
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
