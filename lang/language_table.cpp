/*
 * Holds a language file's messages section in one heap buffer and answers lookups from it. The
 * order of calls is fixed: AllocateSection gives the buffer, the caller reads the file into it,
 * and TakeSection clamps the length, decodes escapes in place and indexes and sorts the line
 * starts. Translate hashes the kind's prefix, the context and the key text into 8 hex digits with
 * MakeTranslationKey, then binary-searches the sorted index with FindLine. When there is no
 * section or no matching line, Translate copies the shown text instead. Release drops everything
 * and returns to that untranslated state.
 */
#include "lang/language_table.h"

#include "lang/crc32.h"
#include "support/characters.h"
#include "support/text.h"
#include "support/strings.h"
#include "support/memory.h"

#include <string.h>

namespace {

// Raw line ends become form feeds while decoding, so that a decoded "\n" or
// "\r" stays inside its entry.
const char kLineBreak = '\f';
// Marker "***messages**": two asterisks, then these bytes.
const char kMarkerTail[] = "*messages**";
// sizeof counts the terminator, so the tail is 11 bytes and the whole marker, with its two
// asterisks, is 13.
const int kMarkerTailLength = sizeof(kMarkerTail) - 1;
// The marker with the 3 bytes that must follow it in the block.
const int kMarkerSpan = 16;
// Key digits, "=" and the opening quote.
const int kEntryTextOffset = 10;
const int kKeyDigits = 8;

struct Escape {
    char letter;
    char decoded;
};

const Escape kEscapes[] = {
    {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'"', '"'}, {'\\', '\\'},
};

// Message gives 's' and DialogText gives '$', so the same text has a different key in each kind.
const char kPrefixes[] = {'s', '$'};  // by TranslationKind

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n' || c == kLineBreak;
}

// Up to 8 bytes as unsigned values, stopping after a NUL that both share.
int CompareKeys(const char* a, const char* b) {
    for (int i = 0; i < kKeyDigits; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
        // Both keys ended together at this byte, so they are equal, and nothing past a terminator
        // is read.
        if (x == 0) {
            return 0;
        }
    }
    return 0;
}

// Keeps a max-heap of line offsets, ordered by the key bytes at those offsets in text.
void SiftDown(const char* text, int* items, int root, int count) {
    for (;;) {
        int child = 2 * root + 1;
        if (child >= count) {
            return;
        }
        // Takes the larger child, so the parent that moves up stays at least as large as its
        // sibling.
        if (child + 1 < count && CompareKeys(text + items[child], text + items[child + 1]) < 0) {
            ++child;
        }
        if (CompareKeys(text + items[root], text + items[child]) >= 0) {
            return;
        }
        int swapped = items[root];
        items[root] = items[child];
        items[child] = swapped;
        root = child;
    }
}

// Heap sort: no allocation, and no comparison callback that would need the text as a global.
void SortLines(const char* text, int* items, int count) {
    // Builds the heap from the last parent upward; with 0 or 1 items this loop does not run.
    for (int root = count / 2 - 1; root >= 0; --root) {
        SiftDown(text, items, root, count);
    }
    // Each step moves the largest remaining key to the end, which leaves the offsets in ascending
    // key order for FindLine's binary search.
    for (int end = count - 1; end > 0; --end) {
        int swapped = items[0];
        items[0] = items[end];
        items[end] = swapped;
        SiftDown(text, items, 0, end);
    }
}

// The text of the entry on line: after the key, "=" and the quote (never past
// the section's end), to the line's break included, or at most 255 bytes on
// the last line; then cut at its last double quote.
void CopyEntryText(const char* line, char* destination, int destinationSize) {
    // Stops early at a NUL, so a short last line never runs past the section's terminator.
    const char* start = line;
    for (int i = 0; i < kEntryTextOffset && *start != '\0'; ++i) {
        ++start;
    }
    const char* lineBreak = FindByte(start, kLineBreak);
    int length = lineBreak != nullptr ? static_cast<int>(lineBreak - start) + 1
                                      : TextLengthWithin(start, kLastLineEntryLimit);
    // When the entry has no quote, length is left as it is and still includes the break.
    for (int i = length - 1; i >= 0; --i) {
        if (start[i] == '"') {
            length = i;
            break;
        }
    }
    if (destinationSize <= 0) {
        return;
    }
    // At most destinationSize - 1 bytes are taken, which leaves room for the terminator; the count
    // that FitCharacters returns is the count copied.
    int fits = FitCharacters(start, length < destinationSize - 1 ? length : destinationSize - 1);
    memcpy(destination, start, fits);
    destination[fits] = '\0';
}

}  // namespace

int DecodeEscape(char letter) {
    for (const Escape& escape : kEscapes) {
        if (escape.letter == letter) {
            // The cast keeps the decoded byte non-negative, so it cannot be mistaken for -1.
            return static_cast<unsigned char>(escape.decoded);
        }
    }
    return -1;
}

int FindSectionMarker(const char* block, int count) {
    for (int i = 0; i <= count - kMarkerSpan; ++i) {
        if (block[i] == '*' && block[i + 1] == '*' &&
            memcmp(block + i + 2, kMarkerTail, kMarkerTailLength) == 0) {
            return i;
        }
    }
    return -1;
}

void MakeTranslationKey(char* key, TranslationKind kind, const char* context, const char* source) {
    static const char kDigits[] = "0123456789abcdef";
    // Starts from all ones with the single prefix byte; a null context adds nothing to the CRC.
    unsigned int crc = Crc32(0xFFFFFFFFu, &kPrefixes[static_cast<int>(kind)], 1);
    if (context != nullptr) {
        crc = Crc32(crc, context, static_cast<unsigned int>(TextLength(context)));
    }
    crc = ~Crc32(crc, source, static_cast<unsigned int>(TextLength(source)));
    // Writes the digits from last to first, low nibble first, so 0x1A2B3C4D becomes "1a2b3c4d";
    // key needs kKeySize bytes.
    for (int i = kKeyDigits - 1; i >= 0; --i, crc >>= 4) {
        key[i] = kDigits[crc & 0xF];
    }
    key[kKeyDigits] = '\0';
}

LanguageTable::~LanguageTable() {
    FreeMemory(Text);
}

void LanguageTable::Release() {
    FreeMemory(Text);
    Text = nullptr;
    TextLength = 0;
    Index.Count = 0;
}

char* LanguageTable::AllocateSection() {
    Release();
    // Text[kSectionSize] lies inside the 1024 bytes of slack, so even a full read stays
    // terminated.
    Text = static_cast<char*>(AllocateMemory(kSectionAllocation));
    if (Text != nullptr) {
        Text[0] = '\0';
        Text[kSectionSize] = '\0';
    }
    return Text;
}

void LanguageTable::TakeSection(int length) {
    if (Text == nullptr) {
        return;
    }
    // A failed read (-1) becomes 0, and 70000 becomes 65536.
    TextLength = length < 0 ? 0 : length > kSectionSize ? kSectionSize : length;
    Text[TextLength] = '\0';
    DecodeEscapes();
    IndexLines();
}

void LanguageTable::DecodeEscapes() {
    // Each step writes no more bytes than it consumes, so w never passes j and decoding in place
    // is possible.
    int w = 0;
    for (int j = 0; j < TextLength && Text[j] != '\0';) {
        char c = Text[j];
        // At the end, next is NUL, so a trailing backslash is copied as it stands.
        char next = j + 1 < TextLength ? Text[j + 1] : '\0';
        int decoded = c == '\\' ? DecodeEscape(next) : -1;
        if (decoded >= 0) {
            Text[w++] = static_cast<char>(decoded);
            j += 2;
        } else if (c == '\r' || c == '\n') {
            // A CRLF pair becomes two form feeds, that is, an empty line, which IndexLines skips.
            Text[w++] = kLineBreak;
            ++j;
        } else if (LeadByteTable.LeadByte[static_cast<unsigned char>(c)] && next != '\0' &&
                   !IsLineEnd(next)) {
            // A trail byte may be a backslash; it never starts an escape.
            Text[w++] = c;
            Text[w++] = next;
            j += 2;
        } else {
            Text[w++] = c;
            ++j;
        }
    }
    Text[w] = '\0';
    TextLength = w;
}

void LanguageTable::IndexLines() {
    Index.Count = 0;
    // Starts at 1, so the marker's own line at offset 0 is never indexed; a line start needs at
    // least 9 bytes left before the end.
    for (int k = 1; k < TextLength - kKeyDigits; ++k) {
        // A line starts after a form feed and is not one itself, so empty lines get no entry.
        if (Text[k - 1] == kLineBreak && Text[k] != kLineBreak) {
            Index.Append(k);
        }
    }
    SortLines(Text, Index.Items, Index.Count);
}

const char* LanguageTable::FindLine(const char* key) const {
    const int* range = Index.Items;
    int n = Index.Count;
    while (n > 0) {
        // For example, with n = 5, h = 2; if the key is greater, range moves 3 items on and n
        // becomes 2.
        int h = n / 2;
        int order = CompareKeys(key, Text + range[h]);
        if (order == 0) {
            return Text + range[h];
        }
        if (order < 0) {
            n = h;
        } else {
            range += h + 1;
            n -= h + 1;
        }
    }
    return nullptr;
}

void LanguageTable::Translate(const char* keyText, const char* shown, char* destination,
                              int destinationSize, const char* context,
                              TranslationKind kind) const {
    const char* line = nullptr;
    if (Text != nullptr) {
        char key[kKeySize];
        MakeTranslationKey(key, kind, context, keyText);
        line = FindLine(key);
    }
    if (line != nullptr) {
        CopyEntryText(line, destination, destinationSize);
    } else if (shown != destination) {
        CopyText(destination, destinationSize, shown);
    }
}

void LanguageTable::Translate(const char* source, char* destination, int destinationSize,
                              const char* context, TranslationKind kind) const {
    Translate(source, source, destination, destinationSize, context, kind);
}
