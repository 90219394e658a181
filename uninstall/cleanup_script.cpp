#include "uninstall/cleanup_script.h"

#include <windows.h>

#include "support/changes.h"
#include "support/characters.h"
#include "support/file_changes.h"
#include "support/private_folder.h"
#include "support/run_log.h"
#include "support/strings.h"
#include "support/system.h"
#include "support/text.h"
#include "uninstall/cleanup_script_code_page.h"
#include "uninstall/cleanup_script_text.h"

const char kCleanupScriptName[] = "Uninstall_Vxa.Bat";

namespace {

// The script's own folder in the Windows folder's Temp, followed by a number.
const char kScriptFolderPrefix[] = "Vexlor uninstall ";
const char kInterpreterName[] = "cmd.exe";
// The interpreter runs the script and ends. From NT 5.0 on it also leaves out the
// AutoRun commands that the user's registry may name, and keeps delayed expansion
// off whatever that registry says, so that a "!" in a path stays as written.
// NT 4.0's knows neither switch, nor delayed expansion.
const char kRunSwitch[] = "/c";
const char kRunWithoutUsersSettings[] = "/D /V:OFF /C";
const int kFirstUsersSettingsVersion = 5;
// The interpreter path, its switches, the script path and the fixed text around them.
const int kScriptCommandSize = 2 * kPathSize + 32;

// Where the script is written. On the NT family the program runs with rights
// that the user's own programs lack, which could change a script in the user's
// temp folder, or choose that folder: so it lies in a new folder of its own in
// the Windows folder's Temp, which only administrators can change. The 9x
// family has no users or rights, and keeps it in the temp folder.
struct ScriptPlace {
    char folder[kPathSize];  // without a trailing separator, unless the root of a drive
    char script[kPathSize];
    bool ownFolder;
};

bool JoinScriptPath(const char* folder, char* path, int size) {
    if (!CopyText(path, size, folder)) {
        return false;
    }
    AppendSeparator(path, size);
    return AppendText(path, size, kCleanupScriptName);
}

bool MakeScriptPlace(ScriptPlace& place) {
    place.ownFolder = WinNtMajorVersion() != 0;
    if (!place.ownFolder) {
        return GetTempFolder(place.folder, sizeof(place.folder)) &&
               JoinScriptPath(place.folder, place.script, sizeof(place.script));
    }
    char temp[kPathSize];
    if (!GetWindowsTempFolder(temp, sizeof(temp)) ||
        !MakePrivateFolder(temp, kScriptFolderPrefix, place.folder, sizeof(place.folder))) {
        return false;
    }
    if (!JoinScriptPath(place.folder, place.script, sizeof(place.script))) {
        RemoveEmptyFolder(place.folder);
        return false;
    }
    return true;
}

// Nothing would ever run a script that could not be started.
void RemoveScriptPlace(const ScriptPlace& place) {
    RemoveFile(place.script);
    if (place.ownFolder) {
        RemoveEmptyFolder(place.folder);
    }
}

// The paths as the script names them, in the interpreter's code page.
struct InterpreterPaths {
    char program[kPathSize];
    char list[kPathSize];
    char folder[kPathSize];
    char scriptFolder[kPathSize];
    char script[kPathSize];
};

// The script does not exist yet, so its folder is converted and the plain name
// appended. The list exists while the script is written.
bool GetInterpreterPaths(const char* programPath, const char* listPath, const char* folderPath,
                         const ScriptPlace& place, InterpreterPaths& converted) {
    return ToInterpreterPath(programPath, converted.program, sizeof(converted.program)) &&
           ToInterpreterPath(listPath, converted.list, sizeof(converted.list)) &&
           ToInterpreterPath(folderPath, converted.folder, sizeof(converted.folder)) &&
           ToInterpreterPath(place.folder, converted.scriptFolder,
                             sizeof(converted.scriptFolder)) &&
           JoinScriptPath(converted.scriptFolder, converted.script, sizeof(converted.script));
}

// Every piece is built before the file is created, so that a path that does not
// fit leaves no half-written script behind. A script in a folder of its own is
// a new file: nothing that was there before is ever written into.
bool WriteScript(const ScriptPlace& place, const CleanupScriptPaths& paths) {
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
    return place.ownFolder ? WriteNewFile(place.script, pieces, kScriptRetryCount + 2)
                           : WriteWholeFile(place.script, pieces, kScriptRetryCount + 2);
}

// The NT family's interpreter is the system folder's, never the one that the
// environment names, which the user's side can set; the 9x family's is the one
// that COMSPEC names. ERROR_SUCCESS, or why there is none.
DWORD FindInterpreter(char* interpreter, int size) {
    if (WinNtMajorVersion() != 0) {
        return GetSystemFolder(interpreter, size) && AppendText(interpreter, size, kInterpreterName)
                   ? ERROR_SUCCESS
                   : ERROR_FILENAME_EXCED_RANGE;
    }
    DWORD length = GetEnvironmentVariableA("COMSPEC", interpreter, static_cast<DWORD>(size));
    if (length == 0) {
        return GetLastError();
    }
    return length < static_cast<DWORD>(size) ? ERROR_SUCCESS : ERROR_FILENAME_EXCED_RANGE;
}

// The interpreter's command line; error receives why there is none.
bool BuildCommandLine(const char* scriptPath, char* commandLine, int size, DWORD& error) {
    char interpreter[kPathSize] = {};
    const int version = WinNtMajorVersion();
    error = FindInterpreter(interpreter, sizeof(interpreter));
    if (error != ERROR_SUCCESS) {
        return false;
    }
    // Quoted, so that an interpreter path with blanks cannot start a planted
    // program named by its first word.
    const char* switches =
        version >= kFirstUsersSettingsVersion ? kRunWithoutUsersSettings : kRunSwitch;
    if (!FormatText(commandLine, size, "\"%s\" %s \"%s\"", interpreter, switches, scriptPath)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    return true;
}

// error receives why the interpreter could not be started.
bool StartScript(const char* scriptPath, DWORD& error) {
    char commandLine[kScriptCommandSize];
    if (!BuildCommandLine(scriptPath, commandLine, sizeof(commandLine), error)) {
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
    static ScriptPlace place;
    if (!GetCurrentFolder(folderPath, sizeof(folderPath)) || !MakeScriptPlace(place)) {
        LogLine("script failed  (no folder for the script, error %lu)", GetLastError());
        return false;
    }
    static InterpreterPaths converted;
    CleanupScriptPaths paths = {converted.program, converted.list, converted.folder,
                                converted.script,
                                place.ownFolder ? converted.scriptFolder : nullptr};
    DWORD error = ERROR_SUCCESS;
    if (!GetInterpreterPaths(programPath, listPath, folderPath, place, converted)) {
        LogLine("script failed  (no form of the paths for the command interpreter)");
    } else if (!WriteScript(place, paths)) {
        LogLine("script failed  %s (cannot be written)", place.script);
    } else if (!StartScript(place.script, error)) {
        LogLine("script failed  %s (cannot be started, error %lu)", place.script, error);
    } else {
        return true;
    }
    RemoveScriptPlace(place);
    return false;
}
