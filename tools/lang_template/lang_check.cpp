// Checks a language file before it ships: reports every fault with its line, in
// plain words, and ends with status 1 when there is any (2 when the file cannot
// be read). Run it under the program's code page, as the template tool.
#include <windows.h>

#include <stdio.h>

#include <string>

#include "lang/language_resources.h"
#include "support/text.h"
#include "tools/lang_template/dialog_fit.h"
#include "tools/lang_template/program_texts.h"

namespace {

bool ReadWholeFile(const char* name, std::string& bytes) {
    FILE* in = fopen(name, "rb");
    if (in == nullptr) {
        return false;
    }
    char block[8192];
    size_t count;
    while ((count = fread(block, 1, sizeof(block), in)) > 0) {
        bytes.append(block, count);
    }
    bool read = ferror(in) == 0;
    fclose(in);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lang_check <language file>\n");
        return 2;
    }
    if (!PrepareToReadProgramTexts()) {
        return 2;
    }
    const char* name = argv[1];
    std::string bytes;
    char path[kPathSize];
    if (!ReadWholeFile(name, bytes) ||
        GetFullPathNameA(name, sizeof(path), path, nullptr) >= sizeof(path)) {
        fprintf(stderr, "%s cannot be read\n", name);
        return 2;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    LanguageFileCheck check(bytes, ReadProgramTexts(instance));
    // The dialogs are measured as the program lays them out with this file.
    LanguageResources language;
    language.Load(path);
    CheckDialogsFit(instance, language, check);

    std::vector<Finding> findings = check.Findings();
    for (const Finding& finding : findings) {
        if (finding.line > 0) {
            printf("%s:%d: %s\n", name, finding.line, finding.text.c_str());
        } else {
            printf("%s: %s\n", name, finding.text.c_str());
        }
    }
    if (findings.empty()) {
        printf("%s: no faults found\n", name);
        return 0;
    }
    printf("%s: %d fault%s found\n", name, static_cast<int>(findings.size()),
           findings.size() == 1 ? "" : "s");
    return 1;
}
