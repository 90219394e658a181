#include "setup/done_dialog.h"

#include <shellapi.h>

#include "app/program_state.h"
#include "lang/messages.h"
#include "resources/resource_ids.h"
#include "setup/dialog_hook.h"
#include "support/characters.h"
#include "support/system.h"
#include "support/text.h"
#include "support/strings.h"

namespace {

const char kTemplateName[] = "DONEDLG";
const char kProgramFile[] = "Vexlor.exe";
const char kLicenseFile[] = "license.txt";
const char kPriceListFile[] = "order.htm";
// Room for a full path and the two quotes around it.
const int kCommandLineSize = kPathSize + 2;
// The home page comes from the language file, and the program runs elevated: only a web
// address is handed to the shell, never a program or a file.
const char* const kWebSchemes[] = {"http://", "https://"};

// The file's full path in the current directory, which is the installation folder.
bool PathInCurrentFolder(const char* name, char* path, int size) {
    if (!GetCurrentFolder(path, size)) {
        return false;
    }
    AppendSeparator(path, size);
    return AppendText(path, size, name);
}

void OpenFileInCurrentFolder(const char* name) {
    char path[kPathSize];
    if (PathInCurrentFolder(name, path, sizeof(path))) {
        ShellExecuteA(nullptr, "open", path, nullptr, "", SW_SHOWNORMAL);
    }
}

void StartVexlor() {
    char commandLine[kCommandLineSize];
    if (QuotedPathInCurrentFolder(kProgramFile, commandLine, sizeof(commandLine))) {
        StartProgram(commandLine);
    }
}

bool IsWebAddress(const char* text) {
    for (const char* scheme : kWebSchemes) {
        if (StartsWithIgnoringCase(text, scheme)) {
            return true;
        }
    }
    return false;
}

void OpenHomePage() {
    const char* address = GetMessageText(MSG_HOME_PAGE);
    if (IsWebAddress(address)) {
        ShellExecuteA(nullptr, "open", address, nullptr, "", SW_SHOWNORMAL);
    }
}

void InitDoneDialog(HWND dialog) {
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ApplicationIcon));
    SendDlgItemMessageA(dialog, IDC_THANKS, WM_SETFONT, reinterpret_cast<WPARAM>(BoldFont), FALSE);
    char folder[kPathSize];
    GetCurrentFolder(folder, sizeof(folder));
    SetDlgItemTextA(dialog, IDC_INSTALL_FOLDER, folder);
    if (SilentMode) {
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
}

void OnCommand(HWND dialog, int id) {
    switch (id) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 1);
            break;
        case IDC_RUN_VEXLOR:
            StartVexlor();
            break;
        case IDC_READ_HELP:
            WinHelpA(dialog, kHelpFile, HELP_FINDER, 0);
            break;
        case IDC_VIEW_LICENSE:
            OpenFileInCurrentFolder(kLicenseFile);
            break;
        case IDC_PRICE_LIST:
            OpenFileInCurrentFolder(kPriceListFile);
            break;
        case IDC_HOME_PAGE:
            OpenHomePage();
            break;
    }
}

}  // namespace

bool QuotedPathInCurrentFolder(const char* name, char* commandLine, int size) {
    char path[kPathSize];
    if (!PathInCurrentFolder(name, path, sizeof(path))) {
        return false;
    }
    // Quoted, so that a folder with blanks can never start another program
    // ("C:\Program.exe") nor hand the rest of the path over as arguments.
    return CopyText(commandLine, size, "\"") && AppendText(commandLine, size, path) &&
           AppendText(commandLine, size, "\"");
}

bool StartProgram(char* commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

INT_PTR CALLBACK DoneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogHook(dialog, message, wParam, lParam, kNoHelpContext, kTemplateName);
    switch (message) {
        case WM_INITDIALOG:
            InitDoneDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam));
            return TRUE;
    }
    return FALSE;
}
