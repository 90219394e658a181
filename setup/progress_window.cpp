#include "setup/progress_window.h"

#include <windows.h>
#include <commctrl.h>

#include "lang/language_library.h"
#include "resources/resource_ids.h"
#include "setup/dialog_hook.h"
#include "support/system_library.h"

namespace {

const char kTemplateName[] = "PROGRESSDLG";
// The bar's steps: fine enough for a bar some hundred pixels wide, and within
// the 16 bits of the oldest Common Controls' range.
const int kBarRange = 1000;
// Twenty drawings a second at most.
const UINT kRedrawPause = 50;
const UINT_PTR kRedrawTimer = 1;
// Asked of the window's thread by the run's thread.
const UINT kFillMessage = WM_APP;
const UINT kCloseMessage = WM_APP + 1;
// A thread that does not end within this is left to the end of the process.
const DWORD kCloseWait = 10000;

typedef void(WINAPI InitCommonControlsFunction)();

HMODULE CommonControls = nullptr;
// Found before the window's thread starts, and read by it only while it makes the
// window, which the run's thread waits for.
ResourceBytes Template;
HANDLE WindowThread = nullptr;
HWND Window = nullptr;
// Set on the window's thread when the run is over: its message loop ends, and
// with the thread its window.
bool Closed = false;
// Written by the run's thread, read by the window's.
volatile LONG Position = 0;

// Read on the window's thread only.
LONG ShownPosition = 0;

void ShowPosition(HWND dialog) {
    LONG position = Position;
    if (position != ShownPosition) {
        ShownPosition = position;
        SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETPOS, position, 0);
    }
}

void InitProgressWindow(HWND dialog) {
    SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, kBarRange));
    SetTimer(dialog, kRedrawTimer, kRedrawPause, nullptr);
}

// The run cannot be cancelled halfway: Escape and Alt+F4 do nothing.
INT_PTR CALLBACK ProgressWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogHook(dialog, message, wParam, lParam, kNoHelpContext, kTemplateName, &Template);
    switch (message) {
        case WM_INITDIALOG:
            InitProgressWindow(dialog);
            return TRUE;
        case WM_TIMER:
        case kFillMessage:
            ShowPosition(dialog);
            return TRUE;
        case WM_CLOSE:
        case WM_COMMAND:
            return TRUE;
        case kCloseMessage:
            Closed = true;
            return TRUE;
    }
    return FALSE;
}

// Made on this thread, so that its messages are answered here; ready is set once it
// exists, or could not be made. Made as the program's from the template in memory, the
// window and its controls keep no handle of the language library, which the run frees
// while the window shows.
DWORD WINAPI RunWindowThread(void* ready) {
    Window =
        CreateDialogIndirectParamA(ProgramInstance, static_cast<const DLGTEMPLATE*>(Template.data),
                                   nullptr, ProgressWindowProc, 0);
    SetEvent(static_cast<HANDLE>(ready));
    if (Window == nullptr) {
        return 0;
    }
    // Nothing on the window takes the focus or a key: its messages need neither
    // translating nor the dialog's keyboard handling.
    MSG message;
    while (!Closed && GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    return 0;
}

}  // namespace

// The bar's class comes from the system folder.
bool ShowProgressWindow() {
    CommonControls = LoadSystemLibrary("comctl32.dll");
    auto initialize = reinterpret_cast<InitCommonControlsFunction*>(
        FindFunction(CommonControls, "InitCommonControls"));
    HANDLE ready = initialize != nullptr && FindDialogTemplate(kTemplateName, Template)
                       ? CreateEventA(nullptr, TRUE, FALSE, nullptr)
                       : nullptr;
    if (ready != nullptr) {
        initialize();
        DWORD threadId = 0;
        WindowThread = CreateThread(nullptr, 0, RunWindowThread, ready, 0, &threadId);
        // Until the window exists, the template and the language's texts are the window
        // thread's: the library stays loaded, and nothing here translates meanwhile.
        if (WindowThread != nullptr) {
            WaitForSingleObject(ready, INFINITE);
        }
        CloseHandle(ready);
    }
    return Window != nullptr;
}

void ReportProgress(long long done, long long total) {
    if (total <= 0 || done > total) {
        return;
    }
    LONG position = static_cast<LONG>(done * kBarRange / total);
    if (position > Position) {
        Position = position;
    }
}

void CompleteProgress() {
    Position = kBarRange;
    if (Window != nullptr) {
        SendMessageA(Window, kFillMessage, 0, 0);
    }
}

void CloseProgressWindow() {
    if (Window != nullptr) {
        PostMessageA(Window, kCloseMessage, 0, 0);
        Window = nullptr;
    }
    bool ended = true;
    if (WindowThread != nullptr) {
        ended = WaitForSingleObject(WindowThread, kCloseWait) == WAIT_OBJECT_0;
        CloseHandle(WindowThread);
        WindowThread = nullptr;
    }
    // A window that is still there may still draw its bar.
    if (ended && CommonControls != nullptr) {
        FreeLibrary(CommonControls);
        CommonControls = nullptr;
    }
}
