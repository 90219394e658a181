// The translator's tool that writes language files, and the listings from which
// tools/lang_template/lang_po.py makes gettext catalogues:
//   lang_template FILE               a template: the key of every built-in message
//                                    and dialog text, each with its original on a
//                                    comment line above it and, as the entry's value,
//                                    the original again to be replaced; the originals
//                                    are Chinese, so it runs in code page 936
//   lang_template --list [LNG] OUT   the listing of the program's texts, with the
//                                    translations of the language file LNG
//   lang_template --from LIST OUT    the language file of the translations in the
//                                    listing LIST, with the entries in the template's
//                                    order and form
// A language file is written in the ANSI code page of the system the tool runs
// as (scripts/lang runs it so); the listings are UTF-8. Ends with status 1 when a
// text has characters that the code page lacks, 2 when a file cannot be read or
// written.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <set>

#include "lang/key_text.h"
#include "lang/language_resources.h"
#include "support/text.h"
#include "tools/lang_template/code_page_text.h"
#include "tools/lang_template/listing.h"
#include "tools/lang_template/program_texts.h"

namespace {

const char kTemplateHeader[] =
    "Language file of uninstall.exe. Replace each entry's text between the quotes;\r\n"
    "the line above it shows the original. \\n \\r \\t \\\" \\\\ are escapes.\r\n";
// With the code page the file is written in.
const char kTranslationHeader[] =
    "Language file of uninstall.exe in code page %u. The line above each entry names\r\n"
    "the text it translates. \\n \\r \\t \\\" \\\\ are escapes.\r\n";
const int kTextFault = 1;
const int kFileFault = 2;

const char kMarkerLine[] = "***messages***\r\n";
const char kListingHeading[] = "# key\trole\tlabel\toriginal\tline\ttranslation\n";
// The value a template gives a size entry: the dialog as it is.
const char kUnscaledSizeEntry[] = "100*100";

// What the file says of one text: the original on its comment line and the entry's value,
// each when there is one.
struct TextInFile {
    const ProgramText* text;
    bool hasOriginal;
    std::string original;
    bool hasValue;
    std::string value;
};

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

bool WriteLanguageFile(const char* name, const std::string& header,
                       const std::vector<TextInFile>& entries) {
    FILE* out = fopen(name, "wb");
    if (out == nullptr) {
        fprintf(stderr, "%s cannot be written\n", name);
        return false;
    }
    fputs(header.c_str(), out);
    fputs(kMarkerLine, out);
    const ProgramText* previous = nullptr;
    for (const TextInFile& entry : entries) {
        const ProgramText& text = *entry.text;
        WriteHeading(out, text, previous);
        if (entry.hasOriginal) {
            fprintf(out, "; %s: \"%s\"\r\n", text.label.c_str(),
                    EscapeText(entry.original).c_str());
        } else {
            fprintf(out, "; %s\r\n", text.label.c_str());
        }
        if (entry.hasValue) {
            fprintf(out, "%s=\"%s\"\r\n", KeyOf(text).c_str(), EscapeText(entry.value).c_str());
        }
        previous = &text;
    }
    return fclose(out) == 0;
}

int WriteTemplate(const std::vector<ProgramText>& texts, const char* name) {
    if (GetACP() != kKeyCodePage) {
        fprintf(stderr,
                "A template holds the Chinese originals, in code page %u; for a file of "
                "another code page make a gettext catalogue (scripts/lang po)\n",
                kKeyCodePage);
        return kFileFault;
    }
    std::vector<TextInFile> entries;
    for (const ProgramText& text : texts) {
        entries.push_back(
            TextInFile{&text, true, text.original, true,
                       text.role == TextRole::SizeEntry ? kUnscaledSizeEntry : text.original});
    }
    return WriteLanguageFile(name, kTemplateHeader, entries) ? 0 : kFileFault;
}

// A language file's translation of a text, as the program reads it, in UTF-8.
struct Translation {
    int line;
    std::string text;
};

// The translation of each text that the language file holds, by key; a fault when the file
// cannot be read or a text is not written in this system's code page.
int ReadLanguageFile(const std::vector<ProgramText>& texts, const char* name,
                     std::map<std::string, Translation>& translations) {
    std::string bytes;
    char path[kPathSize];
    if (!ReadFileBytes(name, bytes) ||
        GetFullPathNameA(name, sizeof(path), path, nullptr) >= sizeof(path)) {
        fprintf(stderr, "%s cannot be read\n", name);
        return kFileFault;
    }
    CodePageCharacters characters = ReadCodePageCharacters(GetACP());
    LanguageFileCheck check(bytes, texts, characters);
    LanguageResources language;
    language.Load(path);
    std::vector<char> value(kSectionAllocation);
    std::set<std::string> keys;
    int status = 0;
    for (const ProgramText& text : texts) {
        std::string key = KeyOf(text);
        keys.insert(key);
        int line = check.LineOf(key);
        if (line == 0) {
            continue;
        }
        language.Translate(text.original.c_str(), value.data(), static_cast<int>(value.size()),
                           text.context.empty() ? nullptr : text.context.c_str(), text.kind);
        translations[key].line = line;
        if (!AnsiToUtf8(characters, value.data(), translations[key].text)) {
            printf(
                "%s:%d: the text of %s is not written in code page %u: see scripts/lang "
                "check\n",
                name, line, text.label.c_str(), GetACP());
            status = kTextFault;
        }
    }
    for (const auto& entry : check.EntryLines()) {
        if (keys.count(entry.first) == 0) {
            printf("%s:%d: the key %s matches no text of the program: not kept\n", name,
                   entry.second, entry.first.c_str());
        }
    }
    return status;
}

int WriteListing(const std::vector<ProgramText>& texts, const char* languageFile,
                 const char* name) {
    std::map<std::string, Translation> translations;
    if (languageFile != nullptr) {
        int status = ReadLanguageFile(texts, languageFile, translations);
        if (status != 0) {
            return status;
        }
    }
    FILE* out = fopen(name, "wb");
    if (out == nullptr) {
        fprintf(stderr, "%s cannot be written\n", name);
        return kFileFault;
    }
    fputs(kListingHeading, out);
    for (const ProgramText& text : texts) {
        std::string key = KeyOf(text);
        std::string original;
        Recode(kKeyCodePage, CP_UTF8, text.original, original);
        Translation translation = {0, ""};
        if (translations.count(key) != 0) {
            translation = translations[key];
        }
        fprintf(out, "%s\t%s\t%s\t%s\t%d\t%s\n", key.c_str(), RoleName(text.role),
                ListingField(text.label).c_str(), ListingField(original).c_str(), translation.line,
                ListingField(translation.text).c_str());
    }
    return fclose(out) == 0 ? 0 : kFileFault;
}

int WriteTranslatedFile(const std::vector<ProgramText>& texts, const char* listing,
                        const char* name) {
    std::string bytes;
    std::map<std::string, std::string> translations;
    int errorLine = 0;
    if (!ReadFileBytes(listing, bytes) || !ReadTranslations(bytes, translations, errorLine)) {
        fprintf(stderr, "%s:%d: not a listing of translations\n", listing, errorLine);
        return kFileFault;
    }
    int status = 0;
    std::vector<TextInFile> entries;
    for (const ProgramText& text : texts) {
        std::string key = KeyOf(text);
        TextInFile entry{&text, false, "", false, ""};
        entry.hasOriginal = Recode(kKeyCodePage, CP_ACP, text.original, entry.original);
        auto translation = translations.find(key);
        if (translation != translations.end()) {
            std::string missing;
            entry.hasValue = Utf8ToAnsi(translation->second, entry.value, missing);
            if (!entry.hasValue) {
                printf("%s: %s (key %s): code page %u has no %s: the entry is left out\n", name,
                       text.label.c_str(), key.c_str(), GetACP(), missing.c_str());
                status = kTextFault;
            }
            translations.erase(translation);
        }
        entries.push_back(entry);
    }
    for (const auto& stray : translations) {
        printf("%s: the key %s matches no text of the program: left out\n", listing,
               stray.first.c_str());
        status = kTextFault;
    }
    char header[sizeof(kTranslationHeader) + 16];
    FormatText(header, sizeof(header), kTranslationHeader, GetACP());
    return WriteLanguageFile(name, header, entries) ? status : kFileFault;
}

int Usage() {
    fprintf(stderr,
            "usage: lang_template FILE\n"
            "       lang_template --list [LANGUAGE FILE] LISTING\n"
            "       lang_template --from LISTING FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool list = argc >= 2 && strcmp(argv[1], "--list") == 0;
    bool from = argc >= 2 && strcmp(argv[1], "--from") == 0;
    if (!((list && (argc == 3 || argc == 4)) || (from && argc == 4) ||
          (!list && !from && argc == 2))) {
        return Usage();
    }
    if (!PrepareToReadProgramTexts()) {
        return kFileFault;
    }
    std::vector<ProgramText> texts = ReadProgramTexts(GetModuleHandleA(nullptr));
    if (list) {
        return WriteListing(texts, argc == 4 ? argv[2] : nullptr, argv[argc - 1]);
    }
    if (from) {
        return WriteTranslatedFile(texts, argv[2], argv[3]);
    }
    return WriteTemplate(texts, argv[1]);
}
