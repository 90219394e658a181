#include "uninstall/cleanup_script.h"

#include <windows.h>

#include "support/changes.h"
#include "support/characters.h"
#include "support/file_changes.h"
#include "support/run_log.h"
#include "support/strings.h"
#include "support/system.h"
#include "support/text.h"
#include "uninstall/cleanup_script_code_page.h"
#include "uninstall/cleanup_script_text.h"

const char kCleanupScriptName[] = "Uninstall_Vxa.Bat";

namespace {

// The interpreter path, the script path and the fixed text around them.
const int kScriptCommandSize = 2 * kPathSize + 16;

bool JoinScriptPath(const char* tempFolder, char* path, int size) {
    return CopyText(path, size, tempFolder) && AppendText(path, size, kCleanupScriptName);
}

// The paths as the script names them, in the interpreter's code page.
struct InterpreterPaths {
    char program[kPathSize];
    char list[kPathSize];
    char folder[kPathSize];
    char script[kPathSize];
};

// The script does not exist yet, so its temp folder is converted and the plain
// name appended. The list exists while the script is written.
bool GetInterpreterPaths(const char* programPath, const char* listPath, const char* folderPath,
                         const char* tempFolder, InterpreterPaths& converted) {
    char temp[kPathSize];
    return ToInterpreterPath(programPath, converted.program, sizeof(converted.program)) &&
           ToInterpreterPath(listPath, converted.list, sizeof(converted.list)) &&
           ToInterpreterPath(folderPath, converted.folder, sizeof(converted.folder)) &&
           ToInterpreterPath(tempFolder, temp, sizeof(temp)) &&
           JoinScriptPath(temp, converted.script, sizeof(converted.script));
}

// Every piece is built before the file is created, so that a path that does not
// fit leaves no half-written script behind.
bool WriteScript(const char* scriptPath, const CleanupScriptPaths& paths) {
    static char start[kScriptPieceSize];
    static char retry[kScriptPieceSize];
    static char end[kScriptPieceSize];
    if (!BuildScriptStart(start, sizeof(start), paths.programPath, WinNtMajorVersion() != 0) ||
        !BuildScriptRetryBlock(retry, sizeof(retry), paths) ||
        !BuildScriptEnd(end, sizeof(end), paths)) {
        return false;
    }
    FilePiece pieces[kScriptRetryCount + 2];
    pieces[0] = {start, TextLength(start)};
    for (int i = 1; i <= kScriptRetryCount; ++i) {
        pieces[i] = {retry, TextLength(retry)};
    }
    pieces[kScriptRetryCount + 1] = {end, TextLength(end)};
    return WriteWholeFile(scriptPath, pieces, kScriptRetryCount + 2);
}

// The interpreter that COMSPEC names; error receives why there is none.
bool FindInterpreter(char* interpreter, int size, DWORD& error) {
    DWORD length = GetEnvironmentVariableA("COMSPEC", interpreter, static_cast<DWORD>(size));
    if (length == 0) {
        error = GetLastError();
        return false;
    }
    if (length >= static_cast<DWORD>(size)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    return true;
}

// error receives why the interpreter could not be started.
bool StartScript(const char* scriptPath, DWORD& error) {
    char interpreter[kPathSize] = {};
    if (!FindInterpreter(interpreter, sizeof(interpreter), error)) {
        return false;
    }
    // Quoted, so that an interpreter path with blanks cannot start a planted
    // program named by its first word.
    char commandLine[kScriptCommandSize];
    if (!FormatText(commandLine, sizeof(commandLine), "\"%s\" /c \"%s\"", interpreter,
                    scriptPath)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }

    bool ntFamily = WinNtMajorVersion() != 0;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    HANDLE nul = INVALID_HANDLE_VALUE;
    if (ntFamily) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    } else {
        // Handles passed as the standard ones must be inheritable.
        SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
        nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                          nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nul;
        startup.hStdOutput = nul;
        startup.hStdError = nul;
    }

    // Neither this process nor the interpreter, which inherits the current
    // directory, may hold the installation folder.
    SetCurrentDirectoryA("..");
    PROCESS_INFORMATION process = {};
    bool started = CreateProcessA(nullptr, commandLine, nullptr, nullptr, TRUE,
                                  ntFamily ? 0 : DETACHED_PROCESS, nullptr, nullptr, &startup,
                                  &process) != FALSE;
    error = started ? ERROR_SUCCESS : GetLastError();
    if (started) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        NoteChange(Change::ScriptStarted, scriptPath);
    }
    if (nul != INVALID_HANDLE_VALUE) {
        CloseHandle(nul);
    }
    return started;
}

}  // namespace

bool WriteAndStartCleanupScript(const char* programPath, const char* listPath) {
    char folderPath[kPathSize];
    char tempFolder[kPathSize];
    char scriptPath[kPathSize];
    static InterpreterPaths converted;
    if (!GetCurrentFolder(folderPath, sizeof(folderPath)) ||
        !GetTempFolder(tempFolder, sizeof(tempFolder)) ||
        !JoinScriptPath(tempFolder, scriptPath, sizeof(scriptPath)) ||
        !GetInterpreterPaths(programPath, listPath, folderPath, tempFolder, converted)) {
        LogLine("script failed  (no form of the paths for the command interpreter)");
        return false;
    }
    CleanupScriptPaths paths = {converted.program, converted.list, converted.folder,
                                converted.script};
    if (!WriteScript(scriptPath, paths)) {
        LogLine("script failed  %s (cannot be written)", scriptPath);
        return false;
    }
    DWORD error = ERROR_SUCCESS;
    if (!StartScript(scriptPath, error)) {
        LogLine("script failed  %s (cannot be started, error %lu)", scriptPath, error);
        // Nothing would ever run it.
        RemoveFile(scriptPath);
        return false;
    }
    return true;
}
