// The translator's check of a language file against the program's texts: the
// lines the program would misread, keys that match nothing, texts left
// untranslated, and translations that break the rules of their use. Plain byte
// processing without Windows; the file's section is decoded by the program's
// own language table, so the check reads each entry as the program does.
#ifndef VEXLOR_TOOLS_LANG_TEMPLATE_LANGUAGE_FILE_CHECK_H
#define VEXLOR_TOOLS_LANG_TEMPLATE_LANGUAGE_FILE_CHECK_H

#include "lang/language_table.h"

#include <map>
#include <string>
#include <vector>

// What a text of the program is used for, which decides the rules its translation follows.
enum class TextRole {
    Message,          // shown or written as it is
    MessageWithPath,  // a format whose one "%s" takes a path
    DialogText,       // a dialog's title or a control's text
    SizeEntry,        // a dialog's "horizontal*vertical" percentages
    Direction,        // "LTR" or "RTL"
};

struct ProgramText {
    TextRole role;
    TranslationKind kind;
    std::string context;   // the dialog's name; empty for messages
    std::string original;  // the key text: the built-in text in code page 936
    std::string label;     // how the translator finds it: "message 5106", "DONEDLG control 1"
    std::string shown;     // the text as this system shows it untranslated
};

// The characters of the code page a language file is written in.
struct CodePageCharacters {
    unsigned int codePage = 0;
    bool single[256] = {};    // the byte alone is a character
    bool lead[256] = {};      // the byte begins a character of two bytes
    std::vector<bool> pairs;  // lead * 256 + second byte: the two are a character
};

// The length of the character at offset in bytes (1 or 2), or 0 when no character of the
// code page begins there.
int CharacterLength(const CodePageCharacters& characters, const std::string& bytes, size_t offset);

struct Finding {
    int line;  // 0: the file as a whole
    std::string text;
};

// The percentages a size entry may hold: below half its size a dialog cannot
// hold its texts, above four times it no longer fits a screen.
const int kMinScalePercent = 50;
const int kMaxScalePercent = 400;

// The key of a text as the program computes it.
std::string KeyOf(const ProgramText& text);

// A text with line breaks, tabs, quotes and backslashes written as escapes.
std::string EscapeText(const std::string& text);

class LanguageFileCheck {
  public:
    // Checks the bytes of a language file, written in the code page of characters, against
    // the program's texts.
    LanguageFileCheck(const std::string& bytes, const std::vector<ProgramText>& texts,
                      const CodePageCharacters& characters);

    // The line of the entry with this key, 0 when the file has none.
    int LineOf(const std::string& key) const;
    // The line of every entry, by its key.
    const std::map<std::string, int>& EntryLines() const { return entryLines_; }
    void Report(int line, const std::string& text);
    // By line, the findings about the file as a whole last.
    std::vector<Finding> Findings() const;

  private:
    void CheckLines(const std::string& bytes, int sectionStart, int sectionEnd, int firstLine);
    void CheckEntryLine(const std::string& line, int number, bool lastLine);
    void CheckText(const std::string& line, int number, bool lastLine);
    void CheckCoverage(const std::vector<ProgramText>& texts);
    void CheckValues(const std::string& section, const std::vector<ProgramText>& texts);
    void CheckValue(const ProgramText& text, const std::string& value, int line);

    CodePageCharacters characters_;
    std::map<std::string, int> entryLines_;
    std::vector<Finding> findings_;
};

#endif
