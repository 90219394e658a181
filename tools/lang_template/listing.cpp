/*
 * Reads and writes the tab-separated listings: reading a whole file, escaping a field, splitting a
 * record back into unescaped fields, naming roles, and reading a translation listing into a map
 * from key to text. Writing and reading share kFieldEscapes, so both use the same four escape
 * pairs.
 */
#include "tools/lang_template/listing.h"

#include <stdio.h>

namespace {

struct FieldEscape {
    char letter;
    char character;
};

// Each pair is an escape letter and the character it stands for.
const FieldEscape kFieldEscapes[] = {{'\\', '\\'}, {'t', '\t'}, {'n', '\n'}, {'r', '\r'}};
const char kFieldSeparator = '\t';
const char kCommentStart = '#';

// This array is indexed by the TextRole value, so its order must follow the enum.
const char* const kRoleNames[] = {"message", "message-with-path", "dialog-text", "size",
                                  "direction"};  // by TextRole

}  // namespace

bool ReadFileBytes(const char* name, std::string& bytes) {
    FILE* in = fopen(name, "rb");
    if (in == nullptr) {
        return false;
    }
    char block[8192];
    size_t count;
    // Reads 8,192-byte blocks until fread gives 0; ferror then separates a read error from the end
    // of the file.
    while ((count = fread(block, 1, sizeof(block), in)) > 0) {
        bytes.append(block, count);
    }
    bool read = ferror(in) == 0;
    fclose(in);
    return read;
}

std::string ListingField(const std::string& text) {
    std::string field;
    for (char c : text) {
        char letter = '\0';
        for (const FieldEscape& escape : kFieldEscapes) {
            if (escape.character == c) {
                letter = escape.letter;
            }
        }
        if (letter != '\0') {
            field += '\\';
            field += letter;
        } else {
            field += c;
        }
    }
    return field;
}

bool ReadListingRecord(const std::string& line, std::vector<std::string>& fields) {
    // Starts with one empty field, so a line without tabs gives one field, and each tab opens
    // another.
    fields.assign(1, "");
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == kFieldSeparator) {
            fields.push_back("");
            continue;
        }
        if (line[i] != '\\') {
            fields.back() += line[i];
            continue;
        }
        // A backslash at the end of the line gives NUL, which matches no escape and fails the
        // record.
        char letter = i + 1 < line.size() ? line[++i] : '\0';
        bool known = false;
        for (const FieldEscape& escape : kFieldEscapes) {
            if (escape.letter == letter) {
                fields.back() += escape.character;
                known = true;
            }
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

const char* RoleName(TextRole role) {
    return kRoleNames[static_cast<int>(role)];
}

bool ReadTranslations(const std::string& bytes, std::map<std::string, std::string>& translations,
                      int& errorLine) {
    // errorLine counts the lines as they are read and is reset to 0 once the whole listing
    // succeeds.
    errorLine = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        ++errorLine;
        if (line.empty() || line[0] == kCommentStart) {
            continue;
        }
        std::vector<std::string> fields;
        if (!ReadListingRecord(line, fields) || fields.size() != 2) {
            return false;
        }
        // A later record with the same key replaces the earlier one.
        translations[fields[0]] = fields[1];
    }
    errorLine = 0;
    return true;
}
