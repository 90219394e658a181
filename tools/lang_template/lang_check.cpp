// Checks a language file before it ships: reports every fault with its line, in
// plain words, and ends with status 1 when there is any (2 when the file cannot
// be read or the tool runs as a system of another code page).
//   lang_check [--code-page N] FILE   N: the code page the file is written in, 936 when not
//                                     given; run the tool as a system of that code page, so
//                                     that it reads the file and lays the dialogs out as such a
//                                     system does (scripts/lang does)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "lang/key_text.h"
#include "lang/language_resources.h"
#include "support/text.h"
#include "tools/lang_template/code_page_text.h"
#include "tools/lang_template/dialog_fit.h"
#include "tools/lang_template/listing.h"
#include "tools/lang_template/program_texts.h"

namespace {

int Usage() {
    fprintf(stderr, "usage: lang_check [--code-page N] <language file>\n");
    return 2;
}

void PrintFindings(const char* name, const std::vector<Finding>& findings) {
    for (const Finding& finding : findings) {
        if (finding.line > 0) {
            printf("%s:%d: %s\n", name, finding.line, finding.text.c_str());
        } else {
            printf("%s: %s\n", name, finding.text.c_str());
        }
    }
    if (findings.empty()) {
        printf("%s: no faults found\n", name);
    } else {
        printf("%s: %d fault%s found\n", name, static_cast<int>(findings.size()),
               findings.size() == 1 ? "" : "s");
    }
}

}  // namespace

int main(int argc, char** argv) {
    UINT codePage = kKeyCodePage;
    int next = 1;
    if (argc == 4 && strcmp(argv[1], "--code-page") == 0) {
        codePage = static_cast<UINT>(strtoul(argv[2], nullptr, 10));
        next = 3;
    }
    if (argc != next + 1) {
        return Usage();
    }
    if (GetACP() != codePage) {
        fprintf(stderr,
                "A file for code page %u is checked as a system of that code page reads it; "
                "this one has code page %u (scripts/lang check --code-page %u runs it so)\n",
                codePage, GetACP(), codePage);
        return 2;
    }
    if (!PrepareToReadProgramTexts()) {
        return 2;
    }
    const char* name = argv[next];
    std::string bytes;
    char path[kPathSize];
    if (!ReadFileBytes(name, bytes) ||
        GetFullPathNameA(name, sizeof(path), path, nullptr) >= sizeof(path)) {
        fprintf(stderr, "%s cannot be read\n", name);
        return 2;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    CodePageCharacters characters = ReadCodePageCharacters(codePage);
    LanguageFileCheck check(bytes, ReadProgramTexts(instance), characters);
    // The dialogs are measured as the program lays them out with this file.
    LanguageResources language;
    language.Load(path);
    CheckDialogsFit(instance, language, check);

    std::vector<Finding> findings = check.Findings();
    PrintFindings(name, findings);
    return findings.empty() ? 0 : 1;
}
