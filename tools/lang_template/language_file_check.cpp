/*
 * Checks a language file by reading it the way the program does. It finds the section marker, cuts
 * the section where the program stops reading, and walks each line to record its key and test its
 * quoted text byte by byte against the code page. It then compares the recorded keys with the
 * program's texts, and decodes the section through the program's own table to test each translated
 * value against the rules of its role. Every finding goes through Report into findings_, and
 * entryLines_ must be filled by CheckLines before CheckCoverage and CheckValues read it.
 */
#include "tools/lang_template/language_file_check.h"

#include "support/characters.h"
#include "support/text.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <set>

namespace {

// The program finds a marker that begins within the first 130,816 bytes and has
// 3 bytes after it (16 blocks of 8,192 bytes, each overlapping the last by 16).
const int kMarkerSearchSpan = 130816 + 16;
// Key digits, "=" and the opening quote.
const int kEntryTextOffset = 10;
// Each key is exactly this many hexadecimal digits, and the text starts right after them, "=" and
// the quote.
const int kKeyDigits = 8;
const char kLineEnds[] = "\r\n\f";

// The section of a file as the program reads it, decoded by the program's rules.
class Section : public LanguageTable {
  public:
    // Copies at most kSectionSize bytes into the table's own buffer; when AllocateSection gives
    // null, nothing is copied or taken.
    explicit Section(const std::string& bytes) {
        char* buffer = AllocateSection();
        if (buffer != nullptr) {
            int length = std::min(static_cast<int>(bytes.size()), kSectionSize);
            memcpy(buffer, bytes.data(), length);
            TakeSection(length);
        }
    }
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// vsnprintf consumes its va_list, so the length is measured on a copy. A negative length leaves a
// one-byte buffer, and the result is then empty.
std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    int length = vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::vector<char> text(length > 0 ? length + 1 : 1);
    vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text.data();
}

bool IsLineEnd(char c) {
    // strchr also finds the terminating NUL of kLineEnds, so NUL is excluded here by hand.
    return strchr(kLineEnds, c) != nullptr && c != '\0';
}

// Lowercase-only is the program's own matching; allowing capitals lets CheckEntryLine tell a
// capitalized key from a malformed one.
bool IsHexDigit(char c, bool lowercaseOnly) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
           (!lowercaseOnly && c >= 'A' && c <= 'F');
}

bool IsKey(const std::string& key, bool lowercaseOnly) {
    if (key.size() != kKeyDigits) {
        return false;
    }
    for (char c : key) {
        if (!IsHexDigit(c, lowercaseOnly)) {
            return false;
        }
    }
    return true;
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The 1-based line of an offset, counting CR LF, a lone CR and a lone LF as one break each.
int LineNumberAt(const std::string& bytes, int offset) {
    int line = 1;
    for (int i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= static_cast<int>(bytes.size()) ||
                                                      bytes[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

bool IsWholeNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool InScaleRange(const std::string& number) {
    // Longer strings are rejected before atoi so a long run of digits cannot overflow; "00100"
    // fails here although it means 100.
    if (number.size() > 4) {
        return false;
    }
    int percent = atoi(number.c_str());
    return percent >= kMinScalePercent && percent <= kMaxScalePercent;
}

// The letter of the escape that stands for this byte, or NUL when none does.
char EscapeLetterOf(char c) {
    // Tries each printable ASCII letter from space to tilde and returns the first whose escape
    // decodes to c.
    for (char letter = ' '; letter < '\x7f'; ++letter) {
        if (DecodeEscape(letter) == static_cast<unsigned char>(c)) {
            return letter;
        }
    }
    return '\0';
}

}  // namespace

// A lead byte at the very end of bytes, or a pair outside pairs, gives 0. For example, lead 0x81
// with second byte 0x40 looks up index 0x8140.
int CharacterLength(const CodePageCharacters& characters, const std::string& bytes, size_t offset) {
    unsigned char c = static_cast<unsigned char>(bytes[offset]);
    if (characters.lead[c]) {
        if (offset + 1 >= bytes.size()) {
            return 0;
        }
        size_t pair = c * 256 + static_cast<unsigned char>(bytes[offset + 1]);
        return pair < characters.pairs.size() && characters.pairs[pair] ? 2 : 0;
    }
    return characters.single[c] ? 1 : 0;
}

// An empty context is passed as null, and the key is read back up to its terminating NUL.
std::string KeyOf(const ProgramText& text) {
    char key[kKeySize];
    MakeTranslationKey(key, text.kind, text.context.empty() ? nullptr : text.context.c_str(),
                       text.original.c_str());
    return key;
}

std::string EscapeText(const std::string& text) {
    std::string escaped;
    for (const char* p = text.c_str(); *p != '\0';) {
        const char* next = NextCharacter(p);
        // The second byte of a double-byte character never starts an escape.
        char letter = next == p + 1 ? EscapeLetterOf(*p) : '\0';
        if (letter != '\0') {
            escaped += '\\';
            escaped += letter;
        } else {
            // Characters without an escape, including every double-byte one, are copied unchanged.
            escaped.append(p, next - p);
        }
        p = next;
    }
    return escaped;
}

LanguageFileCheck::LanguageFileCheck(const std::string& bytes,
                                     const std::vector<ProgramText>& texts,
                                     const CodePageCharacters& characters)
    : characters_(characters) {
    int size = static_cast<int>(bytes.size());
    // Only the first kMarkerSearchSpan bytes are searched, as the program does.
    int marker = FindSectionMarker(bytes.data(), std::min(size, kMarkerSearchSpan));
    if (marker < 0) {
        Report(0,
               "there is no line \"***messages***\" within the first 130,816 bytes: the "
               "program reads nothing of this file");
        return;
    }
    // The program reads kSectionSize bytes from the marker on, so nothing past this is part of the
    // section.
    int end = std::min(size, marker + kSectionSize);
    size_t nul = bytes.find('\0', marker);
    // A NUL inside that span ends the section earlier and is reported instead of the size limit.
    // The size finding appears only when the file runs past the section.
    if (nul != std::string::npos && static_cast<int>(nul) < end) {
        end = static_cast<int>(nul);
        Report(LineNumberAt(bytes, end), "a NUL byte: the program reads nothing after it");
    } else if (size > end) {
        Report(LineNumberAt(bytes, end),
               "the program reads 65,536 bytes from \"***messages***\" on: nothing from here "
               "on is read");
    }
    // Lines are checked first because they fill entryLines_, which the next two steps read.
    CheckLines(bytes, marker, end, LineNumberAt(bytes, marker));
    CheckCoverage(texts);
    CheckValues(bytes.substr(marker, end - marker), texts);
}

int LanguageFileCheck::LineOf(const std::string& key) const {
    auto found = entryLines_.find(key);
    return found == entryLines_.end() ? 0 : found->second;
}

void LanguageFileCheck::Report(int line, const std::string& text) {
    findings_.push_back(Finding{line, text});
}

std::vector<Finding> LanguageFileCheck::Findings() const {
    std::vector<Finding> sorted = findings_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
        return (a.line == 0 ? INT_MAX : a.line) < (b.line == 0 ? INT_MAX : b.line);
    });
    return sorted;
}

// The program's lines end at every CR, LF and form feed; the first one holds the marker.
void LanguageFileCheck::CheckLines(const std::string& bytes, int sectionStart, int sectionEnd,
                                   int firstLine) {
    // number advances only on LF or a lone CR, like LineNumberAt. A form feed, or the CR of CR LF,
    // splits a line for the program without advancing the editor's line. "a\r\nb" thus yields "a",
    // an empty line and "b", and the empty one is skipped as blank.
    int number = firstLine;
    bool markerLine = true;
    for (int start = sectionStart; start < sectionEnd;) {
        int stop = start;
        while (stop < sectionEnd && !IsLineEnd(bytes[stop])) {
            ++stop;
        }
        if (!markerLine) {
            // A line that reaches the section end with no terminator is the last line, and it gets
            // the extra length test in CheckText.
            CheckEntryLine(bytes.substr(start, stop - start), number, stop == sectionEnd);
        }
        markerLine = false;
        if (stop < sectionEnd &&
            (bytes[stop] == '\n' ||
             (bytes[stop] == '\r' && (stop + 1 >= sectionEnd || bytes[stop + 1] != '\n')))) {
            ++number;
        }
        start = stop + 1;
    }
}

void LanguageFileCheck::CheckEntryLine(const std::string& line, int number, bool lastLine) {
    // Blank lines and lines starting with ";" are comments.
    if (IsBlank(line) || line[0] == ';') {
        return;
    }
    // The key is everything before the first "=".
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
        Report(number,
               "neither an entry nor a comment: an entry is a key, \"=\" and its text in double "
               "quotes; a comment begins with \";\"");
        return;
    }
    std::string key = line.substr(0, equals);
    if (!IsKey(key, true)) {
        Report(number, IsKey(key, false)
                           ? Format("the key \"%s\" has capital letters: the program matches "
                                    "only lowercase keys",
                                    key.c_str())
                           : Format("the key \"%s\" is not eight hexadecimal digits",
                                    key.substr(0, kKeyDigits * 2).c_str()));
        return;
    }
    if (line.size() <= equals + 1 || line[equals + 1] != '"') {
        Report(number, "the text after \"=\" must begin with a double quote");
        return;
    }
    // For a duplicated key, the first line stays in entryLines_; its text is still checked below.
    auto known = entryLines_.find(key);
    if (known != entryLines_.end()) {
        Report(number, Format("the key %s is also on line %d: the program may take either",
                              key.c_str(), known->second));
    } else {
        entryLines_[key] = number;
    }
    CheckText(line, number, lastLine);
}

// Walks the text as the program decodes it: escapes, and double-byte characters
// whose second byte is never an escape.
void LanguageFileCheck::CheckText(const std::string& line, int number, bool lastLine) {
    // decoded counts bytes of the text as decoded, with an escape counting as one, for comparison
    // with kLastLineEntryLimit. lastQuote is the decoded position of the last quote seen.
    int decoded = 0;
    int lastQuote = -1;
    // Skips the key, "=" and the opening quote.
    size_t i = kEntryTextOffset;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        int column = static_cast<int>(i) + 1;
        if (c == '\\') {
            int escape = i + 1 < line.size() ? DecodeEscape(line[i + 1]) : -1;
            if (escape < 0) {
                Report(number, i + 1 < line.size()
                                   ? Format("\"\\%c\" at column %d is no escape of the language "
                                            "file: write \"\\\\\" for a backslash",
                                            line[i + 1], column)
                                   : Format("a backslash ends the line at column %d: write "
                                            "\"\\\\\" for a backslash",
                                            column));
            }
            if (escape == '"') {
                lastQuote = decoded;
            }
            // An unknown escape advances only past the backslash, so the following byte is checked
            // on its own.
            i += escape < 0 ? 1 : 2;
            ++decoded;
        } else if (int length = CharacterLength(characters_, line, i)) {
            if (c == '"') {
                lastQuote = decoded;
            }
            i += length;
            decoded += length;
        } else {
            Report(number, Format("the byte 0x%02X at column %d is no character of code page "
                                  "%u: save the file in code page %u",
                                  c, column, characters_.codePage, characters_.codePage));
            ++i;
            ++decoded;
        }
    }
    if (lastQuote < 0) {
        Report(number, "the text has no closing double quote");
    }
    // On an unterminated last line, a closing quote at or beyond kLastLineEntryLimit is cut off by
    // the program.
    if (lastLine && (lastQuote < 0 || lastQuote >= kLastLineEntryLimit)) {
        Report(number,
               "no line break after this last line: the program reads only 255 bytes of its "
               "text, so end it with a line break");
    }
}

void LanguageFileCheck::CheckCoverage(const std::vector<ProgramText>& texts) {
    std::set<std::string> keys;
    for (const ProgramText& text : texts) {
        std::string key = KeyOf(text);
        keys.insert(key);
        // Size and direction entries may be left out, so their absence is not reported.
        bool optional = text.role == TextRole::SizeEntry || text.role == TextRole::Direction;
        if (!optional && entryLines_.count(key) == 0) {
            Report(0, Format("no translation of %s: \"%s\" (key %s)", text.label.c_str(),
                             EscapeText(text.shown).c_str(), key.c_str()));
        }
    }
    // A reverse pass reports file keys that no program text produces.
    for (const auto& entry : entryLines_) {
        if (keys.count(entry.first) == 0) {
            Report(entry.second,
                   Format("the key %s matches no text of the program", entry.first.c_str()));
        }
    }
}

void LanguageFileCheck::CheckValues(const std::string& section,
                                    const std::vector<ProgramText>& texts) {
    // The section is decoded by the program's own table, so each value is exactly what the program
    // would use.
    Section table(section);
    std::vector<char> value(kSectionAllocation);
    for (const ProgramText& text : texts) {
        // Texts without an entry were already reported by CheckCoverage and are not looked up.
        int line = LineOf(KeyOf(text));
        if (line == 0) {
            continue;
        }
        table.Translate(text.original.c_str(), value.data(), static_cast<int>(value.size()),
                        text.context.empty() ? nullptr : text.context.c_str(), text.kind);
        // The value becomes a std::string up to its first NUL.
        CheckValue(text, value.data(), line);
    }
}

void LanguageFileCheck::CheckValue(const ProgramText& text, const std::string& value, int line) {
    const char* label = text.label.c_str();
    switch (text.role) {
        case TextRole::SizeEntry: {
            // The value is split at the first "*". For example, "115*100" gives "115" and "100",
            // both whole and within 50..400. "115*" fails because an empty part is no whole
            // number.
            size_t star = value.find('*');
            if (star == std::string::npos || !IsWholeNumber(value.substr(0, star)) ||
                !IsWholeNumber(value.substr(star + 1))) {
                Report(line, Format("the size entry \"%s\" is not two whole numbers joined by "
                                    "\"*\", such as \"115*100\"",
                                    value.c_str()));
            } else if (!InScaleRange(value.substr(0, star)) ||
                       !InScaleRange(value.substr(star + 1))) {
                Report(line, Format("the size entry \"%s\": each percentage must lie between "
                                    "%d and %d",
                                    value.c_str(), kMinScalePercent, kMaxScalePercent));
            }
            return;
        }
        case TextRole::Direction:
            // The match is exact and case-sensitive.
            if (value != "LTR" && value != "RTL") {
                Report(line, Format("the direction entry must be \"LTR\" or \"RTL\", in "
                                    "capitals: the program lays \"%s\" out left to right",
                                    value.c_str()));
            }
            return;
        default:
            break;
    }
    if (value.empty() && !text.original.empty()) {
        Report(line, Format("the translation of %s is empty", label));
    }
    // One byte of the buffer is kept for the terminating NUL.
    int limit = text.role == TextRole::DialogText ? kPathSize - 1 : kMessageSize - 1;
    if (static_cast<int>(value.size()) > limit) {
        Report(line, Format("the translation of %s is %d bytes long: the program keeps only %d",
                            label, static_cast<int>(value.size()), limit));
    }
    if (text.role != TextRole::MessageWithPath) {
        return;
    }
    int paths = 0;
    bool strayPercent = false;
    // "%s" counts as a path and "%%" is skipped, while any other "%" is stray. For example, "50%%
    // of %s" holds one path, and a trailing "%" is stray because next is NUL.
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            continue;
        }
        char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (next == 's') {
            ++paths;
            ++i;
        } else if (next == '%') {
            ++i;
        } else {
            strayPercent = true;
        }
    }
    if (paths != 1) {
        Report(line, Format("the translation of %s must hold \"%%s\", where the path goes, "
                            "exactly once; it holds it %d times",
                            label, paths));
    }
    if (strayPercent) {
        Report(line, Format("the translation of %s has a \"%%\" that is neither \"%%s\" nor "
                            "\"%%%%\": write \"%%%%\" for a percent sign",
                            label));
    }
}
