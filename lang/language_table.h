// The messages section of a language file held in memory: decoded in place,
// its lines indexed by their first 8 bytes, looked up by the key of a text.
// Plain byte processing without Windows; the file reading lives in
// language_resources.cpp.
#ifndef VEXLOR_LANG_LANGUAGE_TABLE_H
#define VEXLOR_LANG_LANGUAGE_TABLE_H

#include "lang/int_array.h"

enum class TranslationKind { Message = 0, DialogText = 1 };

// The section runs from its marker for at most this many bytes.
const int kSectionSize = 65536;
// The section's allocation: room for the section, its terminator and some slack.
const int kSectionAllocation = kSectionSize + 1024;
// A key: 8 lowercase hexadecimal digits and the terminator.
const int kKeySize = 9;
// The most bytes an entry on the last line gives.
const int kLastLineEntryLimit = 255;

// The byte that the escape of this letter (backslash and "n", and the like) stands for, or -1
// when the language file knows no such escape.
int DecodeEscape(char letter);

// The offset of the section's marker in a block of count bytes, or -1. Only
// offsets that leave at least 3 bytes after the 13-byte marker are tested.
int FindSectionMarker(const char* block, int count);

// The key of a text: CRC-32 of the kind's prefix, the context and the text.
void MakeTranslationKey(char* key, TranslationKind kind, const char* context, const char* source);

class LanguageTable {
  public:
    LanguageTable() = default;
    ~LanguageTable();
    LanguageTable(const LanguageTable&) = delete;
    LanguageTable& operator=(const LanguageTable&) = delete;

    bool IsLoaded() const { return Text != nullptr; }
    // Drops the section: every text translates to itself again.
    void Release();
    // The buffer to read a section into (kSectionSize bytes), or null when memory is short.
    char* AllocateSection();
    // Decodes the length bytes read into the section buffer and indexes its lines.
    void TakeSection(int length);
    // Writes the translation of a text, or shown itself when the file has none, into
    // destination (which may be shown) without writing more than destinationSize bytes. The
    // key is computed from keyText, the text as the key rule takes it (see lang/key_text.h);
    // shown is the text as the system displays it untranslated.
    void Translate(const char* keyText, const char* shown, char* destination, int destinationSize,
                   const char* context, TranslationKind kind) const;
    // A text that is its own key text: the size and the direction entries.
    void Translate(const char* source, char* destination, int destinationSize, const char* context,
                   TranslationKind kind) const;

  protected:
    char* Text = nullptr;
    int TextLength = 0;
    Array<int> Index;

  private:
    void DecodeEscapes();
    void IndexLines();
    const char* FindLine(const char* key) const;
};

#endif
