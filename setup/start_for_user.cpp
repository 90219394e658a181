#include "setup/start_for_user.h"

#include <windows.h>
#include <shellapi.h>

#include "app/program_state.h"
#include "lang/message_format.h"
#include "lang/messages.h"
#include "support/desktop_shell.h"
#include "support/elevation.h"
#include "support/run_log.h"
#include "support/system.h"
#include "support/text.h"

namespace {

// The message and the path in it.
const int kStartByHandSize = kMessageSize + kPathSize;
// ShellExecuteA's results above this one mean success.
const INT_PTR kLastShellExecuteError = 32;

// A file name, not a command line: a path with blanks can never start another
// program ("C:\Program.exe") nor hand the rest of the path over as arguments.
bool OpenDirectly(const char* path, const char* arguments) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path, arguments, "",
                                                   SW_SHOWNORMAL)) > kLastShellExecuteError;
}

// why: the reason in the log's words; the whole command is named, which the user can give
// the system's Run box.
void ReportNotStarted(const char* path, const char* arguments, const char* why) {
    char command[kPathSize];
    FormatText(command, sizeof(command), arguments != nullptr ? "%s %s" : "%s", path, arguments);
    LogLine("not started    %s (%s)", command, why);
    if (!SilentMode) {
        char text[kStartByHandSize];
        FormatMessageText(text, sizeof(text), GetMessageText(MSG_START_BY_HAND), command);
        ShowMessage(text, MB_ICONINFORMATION);
    }
}

}  // namespace

void StartForUser(const char* path, const char* arguments) {
    if (RunsAsServiceAccount()) {
        ReportNotStarted(path, arguments, "the program runs as a service account, not as the user");
        return;
    }
    if (!RunsElevatedBesideUser()) {
        OpenDirectly(path, arguments);
        return;
    }
    char folder[kPathSize];
    if (!OpenThroughDesktopShell(path, GetProgramFolder(folder, sizeof(folder)) ? folder : nullptr,
                                 arguments)) {
        ReportNotStarted(path, arguments, "the desktop's shell cannot start it for the user");
    }
}
