/*
 * Builds the clean-up script's three pieces from fixed formats: a start line that runs the program
 * with "/wait", a retry block of deletions that jumps to ":done" once the program file is gone,
 * and an end that warns if it survived and deletes the script. Each path goes through
 * EscapeScriptPath first, and a path that does not fit makes the Build function return false.
 */
#include "uninstall/cleanup_script_text.h"

#include "support/characters.h"

namespace {

const char kStartFormatNt[] = "\"%s\" /wait\r\n";
const char kStartFormat9x[] = "start /wait \"%s\" /wait\r\n";
// The last line checks the program file only, so a copy of this block that finds it gone skips the
// remaining copies even if the list or folder stayed.
const char kRetryFormat[] =
    "del \"%s\"\r\n"
    "del \"%s\"\r\n"
    "rd \"%s\"\r\n"
    "if not exist \"%s\" goto done\r\n";
const char kEndFormat[] =
    ":done\r\n"
    "if exist \"%s\" \"%s\" /warning\r\n"
    "del \"%s\"";
// The interpreter reads the script a line at a time, opening it for each: once
// the script is deleted no line after it is read, so the folder goes on the same line.
const char kEndFormatWithFolder[] =
    ":done\r\n"
    "if exist \"%s\" \"%s\" /warning\r\n"
    "del \"%s\" & rd \"%s\"";

}  // namespace

bool EscapeScriptPath(char* dest, int size, const char* path) {
    if (!CopyText(dest, size, "")) {
        return false;
    }
    // One character of the code page (up to two bytes) and its terminator.
    char character[3];
    // Stepping by character tests only a lead byte for '%', so a second byte of a double-byte
    // character that equals '%' is not doubled. For example "a%b" becomes "a%%b".
    for (const char* c = path; *c != '\0';) {
        const char* next = NextCharacter(c);
        // The size is exactly the character's bytes plus one, so the whole character is copied and
        // terminated.
        CopyText(character, static_cast<int>(next - c) + 1, c);
        bool fits = AppendText(dest, size, character) && (*c != '%' || AppendText(dest, size, "%"));
        if (!fits) {
            dest[0] = '\0';
            return false;
        }
        c = next;
    }
    return true;
}

bool BuildScriptStart(char* dest, int size, const char* programPath, bool ntFamily) {
    char program[kScriptPathSize];
    if (!EscapeScriptPath(program, sizeof(program), programPath)) {
        return false;
    }
    return FormatText(dest, size, ntFamily ? kStartFormatNt : kStartFormat9x, program);
}

bool BuildScriptRetryBlock(char* dest, int size, const CleanupScriptPaths& paths) {
    char program[kScriptPathSize];
    char list[kScriptPathSize];
    char folder[kScriptPathSize];
    if (!EscapeScriptPath(program, sizeof(program), paths.programPath) ||
        !EscapeScriptPath(list, sizeof(list), paths.listPath) ||
        !EscapeScriptPath(folder, sizeof(folder), paths.folderPath)) {
        return false;
    }
    return FormatText(dest, size, kRetryFormat, program, list, folder, program);
}

bool BuildScriptEnd(char* dest, int size, const CleanupScriptPaths& paths) {
    char program[kScriptPathSize];
    char script[kScriptPathSize];
    if (!EscapeScriptPath(program, sizeof(program), paths.programPath) ||
        !EscapeScriptPath(script, sizeof(script), paths.scriptPath)) {
        return false;
    }
    if (paths.scriptFolder == nullptr) {
        // The program path is both what "if exist" tests and what runs with "/warning".
        return FormatText(dest, size, kEndFormat, program, program, script);
    }
    char scriptFolder[kScriptPathSize];
    return EscapeScriptPath(scriptFolder, sizeof(scriptFolder), paths.scriptFolder) &&
           FormatText(dest, size, kEndFormatWithFolder, program, program, script, scriptFolder);
}
