// Checks a language file before it ships: reports every fault with its line, in
// plain words, and ends with status 1 when there is any (2 when the file cannot
// be read or the tool runs as a system of another code page).
//   lang_check [--code-page N] FILE   N: the code page the file is written in, 936 when not
//                                     given; run the tool as a system of that code page, so
//                                     that it reads the file and lays the dialogs out as such a
//                                     system does (scripts/lang does)
// The dialogs are measured at 96, 120, 144 and 192 dpi, each scale by a copy of the tool
// started with "--measure" at that scale (Wine's LogPixels, which a process reads when it
// starts), which prints its measurements.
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

const char kMeasureSwitch[] = "--measure";
// Where a process takes its display scale from when it starts.
const char kScaleKey[] = "Control Panel\\Desktop";
const char kScaleValue[] = "LogPixels";
const char kScaleLine[] = "scale\t%d\n";
const DWORD kMeasureLimit = 60000;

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

// The scale that the registry gives processes as they start, and setting it.
struct SavedScale {
    bool existed;
    DWORD value;
};

SavedScale ReadScale() {
    SavedScale saved = {false, 0};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kScaleKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        DWORD size = sizeof(saved.value);
        DWORD type = 0;
        saved.existed =
            RegQueryValueExA(key, kScaleValue, nullptr, &type,
                             reinterpret_cast<BYTE*>(&saved.value), &size) == ERROR_SUCCESS &&
            type == REG_DWORD;
        RegCloseKey(key);
    }
    return saved;
}

void WriteScale(const SavedScale& scale) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kScaleKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    if (scale.existed) {
        RegSetValueExA(key, kScaleValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&scale.value),
                       sizeof(scale.value));
    } else {
        RegDeleteValueA(key, kScaleValue);
    }
    RegCloseKey(key);
}

// A copy of this tool, started with the scale set; the scale is put back as
// soon as the copy says it took it. False when it measured nothing at that scale.
bool MeasureAtScale(int scale, const char* fileName, const SavedScale& saved,
                    std::vector<TextFit>& fits) {
    char self[kPathSize];
    GetModuleFileNameA(nullptr, self, sizeof(self));
    std::string command =
        std::string("\"") + self + "\" " + kMeasureSwitch + " \"" + fileName + "\"";
    SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        return false;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    WriteScale(SavedScale{true, static_cast<DWORD>(scale)});
    bool started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &process) != FALSE;
    CloseHandle(writeEnd);
    std::string output;
    bool restored = false;
    char block[4096];
    DWORD read = 0;
    while (started && ReadFile(readEnd, block, sizeof(block), &read, nullptr) && read > 0) {
        output.append(block, read);
        if (!restored && output.find('\n') != std::string::npos) {
            WriteScale(saved);
            restored = true;
        }
    }
    WriteScale(saved);
    CloseHandle(readEnd);
    if (!started) {
        return false;
    }
    WaitForSingleObject(process.hProcess, kMeasureLimit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    int measured = 0;
    if (sscanf(output.c_str(), "scale\t%d", &measured) != 1 || measured != scale) {
        return false;
    }
    for (size_t start = output.find('\n') + 1; start < output.size();) {
        size_t end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end;
        TextFit fit;
        if (ReadFit(output.substr(start, end - start), fit)) {
            fits.push_back(fit);
        }
        start = end + 1;
    }
    return true;
}

void CheckFitAtEveryScale(const char* fileName, LanguageFileCheck& check) {
    const SavedScale saved = ReadScale();
    std::vector<std::vector<TextFit>> byScale(kScaleCount);
    for (int i = 0; i < kScaleCount; ++i) {
        if (!MeasureAtScale(kCheckedScales[i], fileName, saved, byScale[i])) {
            check.Report(0, "the dialogs could not be measured at " +
                                std::to_string(kCheckedScales[i]) + " dpi");
        }
    }
    ReportFits(byScale, check);
}

// The copy that measures at the scale it started with.
int Measure(HINSTANCE instance, const char* path, const LanguageFileCheck& check) {
    printf(kScaleLine, CurrentScale());
    fflush(stdout);
    LanguageResources language;
    language.Load(path);
    for (const TextFit& fit : MeasureDialogTexts(instance, language, check)) {
        printf("%s\n", WriteFit(fit).c_str());
    }
    return fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    UINT codePage = kKeyCodePage;
    int next = 1;
    const bool measure = argc == 3 && strcmp(argv[1], kMeasureSwitch) == 0;
    if (measure) {
        codePage = GetACP();
        next = 2;
    } else if (argc == 4 && strcmp(argv[1], "--code-page") == 0) {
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
    if (measure) {
        return Measure(instance, path, check);
    }
    CheckFitAtEveryScale(name, check);

    std::vector<Finding> findings = check.Findings();
    PrintFindings(name, findings);
    return findings.empty() ? 0 : 1;
}
