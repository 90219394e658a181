// The GUI entry point: prepares the program-wide resources, parses the switches
// and runs the setup or the uninstall.
#include <windows.h>
#include <ole2.h>

#include "app/command_line.h"
#include "app/program_state.h"
#include "lang/language_library.h"
#include "lang/language_resources.h"
#include "lang/message_format.h"
#include "lang/messages.h"
#include "registry/registry.h"
#include "setup/done_dialog.h"
#include "setup/setup_dialog.h"
#include "setup/start_for_user.h"
#include "support/inline_helper.h"
#include "support/run_log.h"
#include "support/run_outcome.h"
#include "support/system.h"
#include "support/system_library.h"
#include "support/text.h"
#include "uninstall/uninstall_run.h"

namespace {

// The setup and the uninstall change the same keys and files: one at a time.
const char kRunLockName[] = "Vexlor setup and uninstall";
// The clean-up script's copy waits this long at most for the run that started
// the script, which holds the lock while its last message is open.
const DWORD kWaitSwitchBound = 10 * 60 * 1000;
// A process whose lock was released is still closing: its program file stays
// in use a moment longer.
const DWORD kWaitSwitchSettle = 250;
const int kNoticeSize = 512;
// The log's place when "/log" names none: in the temp folder, on the NT family
// the Windows folder's, which the user's programs cannot point elsewhere.
const char kDefaultLogName[] = "Vexlor uninstall.log";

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
    ShowMessage(notice, MB_ICONINFORMATION);
}

// The switches and the exit codes, for those who start the program by hand.
void ShowHelp() {
    ShowMessage(GetMessageText(MSG_HELP_TEXT), MB_ICONINFORMATION);
}

void OnImmediateSwitch(SwitchKind kind) {
    if (kind == SwitchKind::Wait) {
        TakeRunLock(kRunLockName, kWaitSwitchBound);
        Sleep(kWaitSwitchSettle);
    } else if (kind == SwitchKind::Help) {
        ShowHelp();
    } else {
        ShowRemovalNotice();
    }
}

bool GetDefaultLogPath(char* path, int size) {
    bool folder =
        WinNtMajorVersion() != 0 ? GetWindowsTempFolder(path, size) : GetTempFolder(path, size);
    return folder && AppendText(path, size, kDefaultLogName);
}

// The path that "/log=PATH" names, or the default one. A path too long for the
// buffer is not cut, since the cut one would name another file: no log then.
bool GetLogPath(const CommandLine& switches, char* path, int size) {
    if (switches.logPathLength == 0) {
        return GetDefaultLogPath(path, size);
    }
    return FormatText(path, size, "%.*s", switches.logPathLength, switches.logPath);
}

// A log that cannot be opened is no reason to stop. Any user may put a link of
// the default name into the shared temp folder: that one is not followed.
INLINE_HELPER void StartLog(const CommandLine& switches, const char* commandLine) {
    char path[kPathSize];
    char program[kPathSize];
    if (!switches.logRequested || !GetLogPath(switches, path, sizeof(path)) ||
        !OpenRunLog(path, switches.logPathLength == 0 ? LogFileKind::NoLink : LogFileKind::Any)) {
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
        StartForUser(ProgramToStart);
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
    ShowSetupDialogs();
    if (richEdit != nullptr) {
        FreeLibrary(richEdit);
    }
    OleUninitialize();
    if (BoldFont != nullptr) {
        DeleteObject(BoldFont);
    }
    FlushWrittenRoots();
}

// A second setup or uninstall while one runs changes nothing.
void RefuseSecondRun() {
    LogLine("not run        another setup or uninstall of Vexlor is running");
    if (!SilentMode) {
        ShowMessage(GetMessageText(MSG_ALREADY_RUNNING), MB_ICONEXCLAMATION);
    }
    SetRunExitCode(ERROR_INSTALL_ALREADY_RUNNING);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    LanguageLibrary.Load(instance, nullptr);
    Language.Load("uninstall.lng");

    CommandLine switches = ParseCommandLine(commandLine, OnImmediateSwitch);
    SilentMode = switches.silentMode;
    StartLog(switches, commandLine);
    // Only the uninstall reports by its exit code, and the setup refused as a
    // second run: Vexlor's installer, which starts the setup, may take anything
    // else as its own failure.
    const bool uninstall = switches.switchCount == 0;
    if ((switches.setupMode || uninstall) && !TakeRunLock(kRunLockName, 0)) {
        RefuseSecondRun();
    } else if (switches.setupMode) {
        RunSetup();
    } else if (uninstall) {
        RunUninstall();
    }
    LogLine("exit code      %d", RunExitCode());
    CloseRunLog();
    return RunExitCode();
}
