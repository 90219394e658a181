#include "setup/done_dialog.h"

#include "app/program_state.h"
#include "lang/messages.h"
#include "resources/resource_ids.h"
#include "setup/dialog_hook.h"
#include "setup/program_registration.h"
#include "setup/start_for_user.h"
#include "support/inline_helper.h"
#include "support/system.h"
#include "support/text.h"
#include "support/strings.h"

namespace {

const char kTemplateName[] = "DONEDLG";
const char kLicenseFile[] = "license.txt";
const char kPriceListFile[] = "order.htm";
// The home page comes from the language file, and the program runs elevated: only a web
// address is handed to the shell, never a program or a file.
const char* const kWebSchemes[] = {"http://", "https://"};
// Sent when the dialog moves to a display of another scale, where the system
// scales it and gives its controls the dialog's font at the new scale.
const UINT kDpiChangedMessage = 0x02E0;
// Posted to make the bold line once the dialog has its font, and again once the
// system has given it the font of a new scale.
const UINT kMakeBoldLineMessage = WM_APP;

// Windows' own page where the user makes Vexlor the default program of a type, the
// newest system first. From Windows 8 on each user's own choice of a type's program,
// which no program may write, comes first: a type the setup took opens Vexlor only
// for the users who never chose another program, and the others pick Vexlor there.
struct DefaultsPage {
    DWORD firstVersion;
    // In the system folder; null: the address itself is opened.
    const char* program;
    // The address, or the program's arguments; %s: Vexlor's registered name.
    const char* format;
};

const DefaultsPage kDefaultsPages[] = {
    {NtVersion(10, 0, 22000), nullptr, "ms-settings:defaultapps?registeredAppMachine=%s"},
    {NtVersion(10, 0, 0), nullptr, "ms-settings:defaultapps"},
    // The page that IApplicationAssociationRegistrationUI opens there: the interface
    // would open it inside this elevated process, never as the user.
    {NtVersion(6, 2, 0), "control.exe",
     "/name Microsoft.DefaultPrograms /page "
     "pageDefaultProgram\\pageAdvancedSettings?pszAppName=%s"},
};

// Vexlor's files lie beside this program, wherever the setup was started from.
INLINE_HELPER void StartBesideProgram(const char* name) {
    char path[kPathSize];
    if (PathBesideProgram(name, path, sizeof(path))) {
        StartForUser(path);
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
        StartForUser(address);
    }
}

// The page of this system, once a type was taken; null before Windows 8. Asked again when
// the button is pressed, in case a system lets the access key of a hidden button through.
const DefaultsPage* OfferedDefaultsPage() {
    if (!ArchiveTypesTaken) {
        return nullptr;
    }
    const DWORD version = WinNtVersion();
    for (const DefaultsPage& page : kDefaultsPages) {
        if (version >= page.firstVersion) {
            return &page;
        }
    }
    return nullptr;
}

void OpenDefaultsPage() {
    const DefaultsPage* page = OfferedDefaultsPage();
    char text[kPathSize];
    if (page == nullptr || !FormatText(text, sizeof(text), page->format, kRegisteredAppName)) {
        return;
    }
    char program[kPathSize];
    if (page->program == nullptr) {
        StartForUser(text);
    } else if (GetSystemFolder(program, sizeof(program)) &&
               AppendText(program, sizeof(program), page->program)) {
        StartForUser(program, text);
    }
}

// The dialog's own font, as its template or the language library gives it, in
// bold: so the line keeps the character set of the translation and the size of
// the display's scale.
void SetBoldLine(HWND dialog) {
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA font;
    if (dialogFont == nullptr || GetObjectA(dialogFont, sizeof(font), &font) == 0) {
        return;
    }
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&font);
    if (bold == nullptr) {
        return;
    }
    SendDlgItemMessageA(dialog, IDC_THANKS, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
    if (BoldFont != nullptr) {
        DeleteObject(BoldFont);
    }
    BoldFont = bold;
}

INLINE_HELPER void InitDoneDialog(HWND dialog) {
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ApplicationIcon));
    PostMessageA(dialog, kMakeBoldLineMessage, 0, 0);
    char folder[kPathSize];
    GetProgramFolder(folder, sizeof(folder));
    SendDlgItemMessageA(dialog, IDC_INSTALL_FOLDER, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(folder));
    if (OfferedDefaultsPage() != nullptr) {
        ShowWindow(GetDlgItem(dialog, IDC_DEFAULT_PROGRAMS), SW_SHOW);
    }
    if (SilentMode) {
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
}

INLINE_HELPER void OnCommand(HWND dialog, int id) {
    switch (id) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 1);
            break;
        case IDC_RUN_VEXLOR:
            StartBesideProgram(kVexlorProgram);
            break;
        case IDC_READ_HELP:
            ShowHelpFile(dialog, HELP_FINDER, 0);
            break;
        case IDC_VIEW_LICENSE:
            StartBesideProgram(kLicenseFile);
            break;
        case IDC_PRICE_LIST:
            StartBesideProgram(kPriceListFile);
            break;
        case IDC_HOME_PAGE:
            OpenHomePage();
            break;
        case IDC_DEFAULT_PROGRAMS:
            OpenDefaultsPage();
            break;
    }
}

}  // namespace

INT_PTR CALLBACK DoneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogHook(dialog, message, wParam, lParam, kNoHelpContext, kTemplateName);
    switch (message) {
        case WM_INITDIALOG:
            InitDoneDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            OnCommand(dialog, LOWORD(wParam));
            return TRUE;
        case kDpiChangedMessage:
            PostMessageA(dialog, kMakeBoldLineMessage, 0, 0);
            return FALSE;
        case kMakeBoldLineMessage:
            SetBoldLine(dialog);
            return TRUE;
    }
    return FALSE;
}
