#include "uninstall/cleanup_script.h"

#include <windows.h>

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
    char folder[kPathSize];
    char script[kPathSize];
};

// The script does not exist yet, so its temp folder is converted and the plain
// name appended.
bool GetInterpreterPaths(const char* programPath, const char* folderPath, const char* tempFolder,
                         InterpreterPaths& converted) {
    char temp[kPathSize];
    return ToInterpreterPath(programPath, converted.program, sizeof(converted.program)) &&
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

bool StartScript(const char* scriptPath) {
    char interpreter[kPathSize] = {};
    DWORD length = GetEnvironmentVariableA("COMSPEC", interpreter, sizeof(interpreter));
    if (length == 0 || length >= sizeof(interpreter)) {
        return false;
    }
    // Quoted, so that an interpreter path with blanks cannot start a planted
    // program named by its first word.
    char commandLine[kScriptCommandSize];
    if (!FormatText(commandLine, sizeof(commandLine), "\"%s\" /c \"%s\"", interpreter,
                    scriptPath)) {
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
        nul =
            CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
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
    if (started) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (nul != INVALID_HANDLE_VALUE) {
        CloseHandle(nul);
    }
    return started;
}

}  // namespace

bool WriteAndStartCleanupScript(const char* programPath) {
    char folderPath[kPathSize];
    char tempFolder[kPathSize];
    char scriptPath[kPathSize];
    static InterpreterPaths converted;
    if (!GetCurrentFolder(folderPath, sizeof(folderPath)) ||
        !GetTempFolder(tempFolder, sizeof(tempFolder)) ||
        !JoinScriptPath(tempFolder, scriptPath, sizeof(scriptPath)) ||
        !GetInterpreterPaths(programPath, folderPath, tempFolder, converted)) {
        LogLine("script failed  (no form of the paths for the command interpreter)");
        return false;
    }
    CleanupScriptPaths paths = {converted.program, converted.folder, converted.script};
    if (!WriteScript(scriptPath, paths)) {
        LogLine("script failed  %s (cannot be written)", scriptPath);
        return false;
    }
    LogLine(StartScript(scriptPath) ? "script started %s" : "script failed  %s (cannot be started)",
            scriptPath);
    return true;
}
