#include "harness/harness.h"

#include <gtest/gtest.h>

namespace harness {

namespace {

const DWORD kPollPause = 20;
const int kStartAttempts = 3;
const DWORD kStartRetryPause = 200;
const DWORD kKillWait = 5000;
// A click that opens a modal window does not return before that window
// closes; the sender stops waiting after this long.
const DWORD kClickWait = 500;
const DWORD kQueryWait = 2000;
// How long a key waits for the focus to come back into its window.
const DWORD kFocusWait = 2000;
const int kTextSize = 8192;
const int kClassNameSize = 256;
// lParam of a key message: repeat count 1; for the release also the previous
// state (bit 30) and the transition (bit 31).
const LPARAM kKeyDownFlags = 1;
const LPARAM kKeyUpFlags = 1 | (1u << 30) | (1u << 31);
// WM_KEYF1, which the headers leave out.
const UINT kKeyF1Message = 0x004D;

struct WindowSearch {
    DWORD pid;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid) {
        search->windows.push_back(window);
    }
    return TRUE;
}

LRESULT SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             timeout, &result)) {
        return 0;
    }
    return static_cast<LRESULT>(result);
}

// The control of the window that has the focus. Right after a modal dialog of the
// window closed, the focus may still lie in the closed one, where a key would be
// lost: it is waited for, a while, to come back into the window.
HWND FocusOf(HWND window) {
    HWND focus = window;
    WaitUntil(
        [&] {
            GUITHREADINFO info = {};
            info.cbSize = sizeof(info);
            DWORD thread = GetWindowThreadProcessId(window, nullptr);
            if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) {
                return false;
            }
            focus = info.hwndFocus;
            return focus == window || IsChild(window, focus);
        },
        kFocusWait);
    return focus == window || IsChild(window, focus) ? focus : window;
}

BOOL CALLBACK FindIcon(HWND child, LPARAM param) {
    bool* found = reinterpret_cast<bool*>(param);
    if (ClassName(child) == "Static" && (Style(child) & SS_TYPEMASK) == SS_ICON &&
        IsWindowVisible(child) && SendWithTimeout(child, STM_GETICON, 0, 0, kQueryWait) != 0) {
        *found = true;
        return FALSE;
    }
    return TRUE;
}

// Every program a test starts, and everything those start in turn (clean-up
// scripts, a shell window opened after setup), ends with the test program at
// the latest: the job kills them when its last handle closes. A Wine process
// left running would hold the test runner's output pipe and stall it.
HANDLE ProgramJob() {
    static HANDLE job = [] {
        HANDLE created = CreateJobObjectA(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits,
                                sizeof(limits));
        return created;
    }();
    return job;
}

}  // namespace

// ---- processes --------------------------------------------------------------

Program::Program(const std::string& exe, const std::string& arguments, const std::string& directory,
                 Quoting quoting)
    : Program(exe, arguments, directory, Options{quoting, nullptr, nullptr}) {}

Program::Program(const std::string& exe, const std::string& arguments, const std::string& directory,
                 const Options& options) {
    std::string commandLine = options.quoting == Quoting::Quoted ? "\"" + exe + "\"" : exe;
    if (!arguments.empty()) {
        commandLine += " " + arguments;
    }
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // Wine now and then fails a start with ERROR_INTERNAL_ERROR (about once in
    // a few thousand starts of the 9x family); the program never ran then, so
    // starting it again changes nothing that a test looks at.
    DWORD error = ERROR_INTERNAL_ERROR;
    for (int attempt = 0; attempt < kStartAttempts && error == ERROR_INTERNAL_ERROR; ++attempt) {
        if (attempt > 0) {
            Sleep(kStartRetryPause);
        }
        const char* folder = directory.empty() ? nullptr : directory.c_str();
        BOOL started =
            options.token != nullptr
                ? CreateProcessAsUserA(options.token, nullptr, buffer.data(), nullptr, nullptr,
                                       FALSE, CREATE_SUSPENDED, nullptr, folder, &startup, &info)
                : CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                 nullptr, folder, &startup, &info);
        error = started ? ERROR_SUCCESS : GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot start " << commandLine << ", error " << error;
        return;
    }
    AssignProcessToJobObject(ProgramJob(), info.hProcess);
    if (options.beforeRun) {
        options.beforeRun(info.dwProcessId);
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
}

Program::~Program() {
    if (process_ == nullptr) {
        return;
    }
    if (Running()) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, kKillWait);
    }
    CloseHandle(process_);
}

bool Program::Running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Program::WaitForExit(DWORD timeoutMs) {
    if (process_ == nullptr || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process_, &code)) {
        return std::nullopt;
    }
    return code;
}

// ---- windows ----------------------------------------------------------------

std::vector<HWND> TopLevelWindows(DWORD pid) {
    WindowSearch search = {pid, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

std::vector<HWND> VisibleTopLevelWindows(DWORD pid) {
    std::vector<HWND> visible;
    for (HWND window : TopLevelWindows(pid)) {
        if (IsWindowVisible(window)) {
            visible.push_back(window);
        }
    }
    return visible;
}

std::string ClassName(HWND window) {
    char name[kClassNameSize] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

std::string Text(HWND window) {
    std::vector<char> text(kTextSize, '\0');
    GetWindowTextA(window, text.data(), kTextSize);
    return text.data();
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) {
            return true;
        }
        if (GetTickCount() - start >= timeoutMs) {
            return false;
        }
        Sleep(kPollPause);
    }
}

HWND WaitForWindow(DWORD pid, const char* className, DWORD timeoutMs,
                   const std::function<bool(HWND)>& predicate) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : VisibleTopLevelWindows(pid)) {
                if (ClassName(window) == className && (!predicate || predicate(window))) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

HWND WaitForWindow(DWORD pid, const char* className, DWORD timeoutMs, const char* caption) {
    std::string wanted = caption;
    return WaitForWindow(pid, className, timeoutMs,
                         [&](HWND window) { return Text(window) == wanted; });
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item == nullptr ? std::string() : Text(item);
}

int CheckState(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        return -1;
    }
    return static_cast<int>(SendWithTimeout(item, BM_GETCHECK, 0, 0, kQueryWait));
}

bool IsItemEnabled(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && IsWindowEnabled(item);
}

bool IsItemPresent(HWND dialog, int id) {
    return GetDlgItem(dialog, id) != nullptr;
}

bool IsItemVisible(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && IsWindowVisible(item);
}

LONG_PTR Style(HWND window) {
    return GetWindowLongPtrA(window, GWL_STYLE);
}

bool Click(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        ADD_FAILURE() << "no control " << id << " to click";
        return false;
    }
    if (!IsWindowEnabled(item)) {
        ADD_FAILURE() << "control " << id << " is disabled: a user could not click it";
        return false;
    }
    SendWithTimeout(item, BM_CLICK, 0, 0, kClickWait);
    return true;
}

void PressKey(HWND window, UINT virtualKey) {
    HWND target = FocusOf(window);
    PostMessageA(target, WM_KEYDOWN, virtualKey, kKeyDownFlags);
    // The system turns a real F1 into WM_KEYF1 on its way out of the input
    // queue, which a posted key never passes; DefWindowProc makes WM_HELP of it.
    if (virtualKey == VK_F1) {
        PostMessageA(target, kKeyF1Message, 0, 0);
    }
    PostMessageA(target, WM_KEYUP, virtualKey, kKeyUpFlags);
}

void CloseBox(HWND window) {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

std::string MessageBoxText(HWND box) {
    return ItemText(box, kMessageBoxTextId);
}

bool MessageBoxHasIcon(HWND box) {
    bool found = false;
    EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool Answer(HWND box, int id) {
    return Click(box, id);
}

bool AnswerIfEnabled(HWND box, int id) {
    HWND item = GetDlgItem(box, id);
    if (item == nullptr || !IsWindowEnabled(item)) {
        return false;
    }
    SendWithTimeout(item, BM_CLICK, 0, 0, kClickWait);
    return true;
}

}  // namespace harness
