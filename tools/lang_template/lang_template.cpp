// Writes a template language file for translators: the key of every built-in
// message and of every dialog text, each with its original text on a comment
// line above it and, as the entry's value, the original again to be replaced.
// The keys depend on the ANSI code page, so the tool refuses to run under any
// other than the program's.
#include <windows.h>

#include <stdio.h>

#include "tools/lang_template/program_texts.h"

namespace {

// The value a template gives each entry: the original, to be replaced.
std::string TemplateValue(const ProgramText& text) {
    switch (text.role) {
        case TextRole::SizeEntry:
            return "100*100";
        default:
            return text.original;
    }
}

// A heading before the first text of each group.
void WriteHeading(FILE* out, const ProgramText& text, const ProgramText* previous) {
    if (text.role == TextRole::Direction) {
        fputs("\r\n; Layout: \"RTL\" lays the dialogs out right to left\r\n", out);
    } else if (text.role == TextRole::SizeEntry) {
        fprintf(out, "\r\n; Dialog %s\r\n", text.context.c_str());
    } else if (previous == nullptr) {
        fputs("\r\n; Messages\r\n", out);
    }
}

void WriteEntry(FILE* out, const ProgramText& text) {
    fprintf(out, "; %s: \"%s\"\r\n%s=\"%s\"\r\n", text.label.c_str(),
            EscapeText(text.original).c_str(), KeyOf(text).c_str(),
            EscapeText(TemplateValue(text)).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lang_template <language file to write>\n");
        return 2;
    }
    if (!PrepareToReadProgramTexts()) {
        return 1;
    }
    std::vector<ProgramText> texts = ReadProgramTexts(GetModuleHandleA(nullptr));
    FILE* out = fopen(argv[1], "wb");
    if (out == nullptr) {
        fprintf(stderr, "%s cannot be written\n", argv[1]);
        return 1;
    }
    fputs(
        "Language file of uninstall.exe. Replace each entry's text between the quotes;\r\n"
        "the line above it shows the original. \\n \\r \\t \\\" \\\\ are escapes.\r\n"
        "***messages***\r\n",
        out);
    const ProgramText* previous = nullptr;
    for (const ProgramText& text : texts) {
        WriteHeading(out, text, previous);
        WriteEntry(out, text);
        previous = &text;
    }
    bool written = fclose(out) == 0;
    return written ? 0 : 1;
}
