// The GUI entry point: prepares the program-wide resources, parses the switches
// and runs the setup or the uninstall.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include "app/command_line.h"
#include "app/program_state.h"
#include "lang/language_library.h"
#include "lang/language_resources.h"
#include "lang/message_format.h"
#include "lang/messages.h"
#include "setup/done_dialog.h"
#include "setup/setup_dialog.h"
#include "support/run_log.h"
#include "support/system.h"
#include "support/system_library.h"
#include "support/text.h"
#include "uninstall/uninstall_run.h"

namespace {

const DWORD kWaitSwitchPause = 2000;  // lets the copy that started the clean-up script exit
const int kNoticeSize = 512;
// The log's place when "/log" names none: in the temp folder.
const char kDefaultLogName[] = "Vexlor uninstall.log";

HFONT CreateBoldFont() {
    return CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

// Shown by the copy that the clean-up script starts when the program file survived.
void ShowRemovalNotice() {
    char programPath[kPathSize];
    if (!GetProgramPath(programPath, sizeof(programPath))) {
        programPath[0] = '\0';
    }
    char pathLine[kNoticeSize];
    FormatMessageText(pathLine, sizeof(pathLine), GetMessageText(MSG_DELETE_BY_HAND), programPath);
    char notice[kNoticeSize];
    CopyText(notice, sizeof(notice), GetMessageText(MSG_UNINSTALL_DONE));
    AppendText(notice, sizeof(notice), "\n");
    AppendText(notice, sizeof(notice), pathLine);
    MessageBoxA(nullptr, notice, GetMessageText(MSG_UNINSTALL_CAPTION),
                MB_ICONINFORMATION | MB_SETFOREGROUND);
}

// The switches and the exit codes, for those who start the program by hand.
void ShowHelp() {
    MessageBoxA(nullptr, GetMessageText(MSG_HELP_TEXT), GetMessageText(MSG_UNINSTALL_CAPTION),
                MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void OnImmediateSwitch(SwitchKind kind) {
    if (kind == SwitchKind::Wait) {
        Sleep(kWaitSwitchPause);
    } else if (kind == SwitchKind::Help) {
        ShowHelp();
    } else {
        ShowRemovalNotice();
    }
}

// The path that "/log=PATH" names, or the default one. A path too long for the
// buffer is not cut, since the cut one would name another file: no log then.
bool GetLogPath(const CommandLine& switches, char* path, int size) {
    if (switches.logPathLength == 0) {
        return GetTempFolder(path, size) && AppendText(path, size, kDefaultLogName);
    }
    return FormatText(path, size, "%.*s", switches.logPathLength, switches.logPath);
}

// A log that cannot be opened is no reason to stop.
void StartLog(const CommandLine& switches, const char* commandLine) {
    char path[kPathSize];
    char program[kPathSize];
    if (!switches.logRequested || !GetLogPath(switches, path, sizeof(path)) || !OpenRunLog(path)) {
        return;
    }
    if (!GetProgramPath(program, sizeof(program))) {
        program[0] = '\0';
    }
    LogLine("started        %s %s", program, commandLine);
}

void ShowSetupDialogs() {
    // A dialog that could not be made (-1) confirmed nothing either.
    if (DialogBoxParamA(ResourceModule, "SETUPDLG", nullptr, SetupDialogProc, 0) <= 0) {
        return;
    }
    DialogBoxParamA(ResourceModule, "DONEDLG", nullptr, DoneDialogProc, 0);
    if (ProgramToStart[0] != '\0' && !SilentMode) {
        ShellExecuteA(nullptr, "open", ProgramToStart, nullptr, "", SW_SHOWNORMAL);
    }
}

// OLE (for the shortcuts), the rich edit library (for the setup dialog's
// explanation), the icon and the font serve the setup alone: the uninstall and
// the clean-up script's switches start without them, which saves most of their
// start-up time.
void RunSetup() {
    OleInitialize(nullptr);
    // From the system folder only, never a planted "riched32.dll".
    HMODULE richEdit = LoadSystemLibrary("riched32.dll");
    ApplicationIcon = LoadIconA(ResourceModule, "VXAICON");
    BoldFont = CreateBoldFont();
    ShowSetupDialogs();
    if (richEdit != nullptr) {
        FreeLibrary(richEdit);
    }
    OleUninitialize();
    DeleteObject(BoldFont);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    LanguageLibrary.Load(instance, nullptr);
    Language.Load("uninstall.lng");

    CommandLine switches = ParseCommandLine(commandLine, OnImmediateSwitch);
    SilentMode = switches.silentMode;
    StartLog(switches, commandLine);
    // Only the uninstall reports by its exit code: Vexlor's installer, which
    // starts the setup, may take anything else as its own failure.
    int exitCode = ERROR_SUCCESS;
    if (switches.setupMode) {
        RunSetup();
    }
    if (switches.switchCount == 0) {
        exitCode = RunUninstall();
    }
    LogLine("exit code      %d", exitCode);
    CloseRunLog();
    return exitCode;
}
