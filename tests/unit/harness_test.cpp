// The test harness itself: the keys, clicks and close box it sends must reach
// a modal dialog as a user's would, and its snapshots must restore exactly.
// The dialog runs modally on a thread of its own, as in the program.
#include "harness/harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Control ids in the CONTEXTITEMS dialog that the tests check and click.
const int kHelpButton = 9;
const int kFirstBox = 101;

// What the dialog procedure saw.
struct Seen {
    // The dialog thread writes commands and helpRequests while the test thread polls them, so both
    // are read and written under this lock. The dialog handle is atomic because the constructor
    // polls it without the lock.
    std::mutex lock;
    std::vector<int> commands;
    int helpRequests = 0;
    std::atomic<HWND> dialog{nullptr};
};

// DWLP_USER holds the Seen pointer from WM_INITDIALOG on. Messages that arrive earlier fall
// through to FALSE, so seen is only dereferenced once it is set.
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Seen* seen = reinterpret_cast<Seen*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            reinterpret_cast<Seen*>(lParam)->dialog = dialog;
            return TRUE;
        case WM_HELP: {
            std::lock_guard<std::mutex> guard(seen->lock);
            ++seen->helpRequests;
            return TRUE;
        }
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            {
                std::lock_guard<std::mutex> guard(seen->lock);
                seen->commands.push_back(id);
            }
            // The id passed to EndDialog becomes DialogBoxParamA's return value, and so the
            // thread's exit code that Result reads.
            if (id == IDOK || id == IDCANCEL) {
                EndDialog(dialog, id);
            }
            return TRUE;
        }
    }
    return FALSE;
}

// The dialog has no owner, and its modal loop runs on this thread, so the thread ends only when
// the dialog ends.
DWORD WINAPI RunDialog(void* param) {
    return static_cast<DWORD>(DialogBoxParamA(GetModuleHandleA(nullptr), "CONTEXTITEMS", nullptr,
                                              RecordingDialogProc,
                                              reinterpret_cast<LPARAM>(param)));
}

class ModalDialog {
  public:
    // Returns once WM_INITDIALOG has stored the handle, or when WaitUntil gives up; the tests
    // check Window() against null for that case.
    ModalDialog() {
        thread_ = CreateThread(nullptr, 0, RunDialog, &seen_, 0, nullptr);
        harness::WaitUntil([&] { return seen_.dialog != nullptr; });
    }
    ~ModalDialog() {
        // A dialog still open is ended with a posted IDOK, so that the wait below does not block
        // until it times out. Posting does not block on the dialog's thread.
        if (WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT && seen_.dialog != nullptr) {
            PostMessageA(seen_.dialog, WM_COMMAND, IDOK, 0);
        }
        WaitForSingleObject(thread_, harness::kDefaultWait);
        CloseHandle(thread_);
    }
    HWND Window() const { return seen_.dialog; }
    // The result of the dialog once it ended, or -1.
    int Result(DWORD timeoutMs) const {
        DWORD code = 0;
        if (WaitForSingleObject(thread_, timeoutMs) != WAIT_OBJECT_0 ||
            !GetExitCodeThread(thread_, &code)) {
            return -1;
        }
        return static_cast<int>(code);
    }
    bool SawCommand(int id) {
        // Polls under the lock, because the command arrives on the dialog's thread some time after
        // the click.
        return harness::WaitUntil([&] {
            std::lock_guard<std::mutex> guard(seen_.lock);
            for (int seen : seen_.commands) {
                if (seen == id) {
                    return true;
                }
            }
            return false;
        });
    }
    bool SawHelp() {
        return harness::WaitUntil([&] {
            std::lock_guard<std::mutex> guard(seen_.lock);
            return seen_.helpRequests > 0;
        });
    }

  private:
    Seen seen_;
    HANDLE thread_ = nullptr;
};

TEST(HarnessTest, EscapeAndCloseBoxCancelADialog) {
    struct Way {
        const char* name;
        void (*act)(HWND);
    };
    const Way ways[] = {
        {"escape", [](HWND dialog) { harness::PressKey(dialog, VK_ESCAPE); }},
        {"close box", [](HWND dialog) { harness::CloseBox(dialog); }},
    };
    // Each way gets a fresh dialog. Escape and the close box must both end it with IDCANCEL, as
    // the dialog manager turns them into that command.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ModalDialog dialog;
        ASSERT_NE(dialog.Window(), nullptr);
        way.act(dialog.Window());
        EXPECT_EQ(dialog.Result(harness::kDefaultWait), IDCANCEL);
    }
}

TEST(HarnessTest, F1AsksTheDialogForHelp) {
    ModalDialog dialog;
    ASSERT_NE(dialog.Window(), nullptr);
    harness::PressKey(dialog.Window(), VK_F1);
    EXPECT_TRUE(dialog.SawHelp());
}

// A click on an enabled box flips its check state. A click on a button reaches the dialog
// procedure as WM_COMMAND, and a click on OK ends the dialog with IDOK.
TEST(HarnessTest, ClickTogglesAnEnabledBoxAndPressesButtons) {
    ModalDialog dialog;
    HWND window = dialog.Window();
    ASSERT_NE(window, nullptr);
    int before = harness::CheckState(window, kFirstBox);
    ASSERT_TRUE(harness::Click(window, kFirstBox));
    EXPECT_NE(harness::CheckState(window, kFirstBox), before);
    EXPECT_TRUE(harness::IsItemEnabled(window, kHelpButton));
    ASSERT_TRUE(harness::Click(window, kHelpButton));
    EXPECT_TRUE(dialog.SawCommand(kHelpButton));
    ASSERT_TRUE(harness::Click(window, IDOK));
    EXPECT_EQ(dialog.Result(harness::kDefaultWait), IDOK);
}

TEST(HarnessTest, ClickRefusesADisabledBox) {
    ModalDialog dialog;
    HWND window = dialog.Window();
    ASSERT_NE(window, nullptr);
    EnableWindow(GetDlgItem(window, kFirstBox), FALSE);
    int before = harness::CheckState(window, kFirstBox);
    // Click reports a nonfatal test failure whose text contains "disabled", and the box keeps its
    // state. An id with no control fails with "no control".
    EXPECT_NONFATAL_FAILURE(harness::Click(window, kFirstBox), "disabled");
    EXPECT_EQ(harness::CheckState(window, kFirstBox), before);
    EXPECT_NONFATAL_FAILURE(harness::Click(window, 4242), "no control");
}

TEST(HarnessTest, HelpEngineRecordsRequests) {
    // The engine records each WinHelpA request with its command, data and file, and
    // WaitForRequests waits until the given number has arrived.
    harness::HelpEngine engine;
    HWND owner = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(WinHelpA(owner, "vexlor.hlp", HELP_CONTEXT, 4288));
    ASSERT_TRUE(engine.WaitForRequests(1));
    std::vector<harness::HelpRequest> requests = engine.Requests();
    EXPECT_EQ(requests[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(requests[0].data, 4288u);
    EXPECT_EQ(requests[0].file, "vexlor.hlp");
    DestroyWindow(owner);
}

TEST(HarnessTest, KeyGuardRestoresATreeExactly) {
    const char kPath[] = "Software\\Vexlor Harness Test";
    harness::DeleteKeyTree(HKEY_CURRENT_USER, kPath);
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vexlor Harness Test\\Sub", 0, nullptr,
                    REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
    const BYTE bytes[] = {1, 2, 3};
    RegSetValueExA(key, "Bytes", 0, REG_BINARY, bytes, sizeof(bytes));
    RegCloseKey(key);
    std::string saved = harness::DumpKey(HKEY_CURRENT_USER, kPath);
    ASSERT_EQ(saved, "[]\n[Sub]\n\"Bytes\" = REG_BINARY: 01 02 03\n");
    {
        // The guard snapshots the whole tree. At the end of its scope it puts back the deleted
        // subkey and its bytes and removes the one added meanwhile.
        harness::KeyGuard guard(HKEY_CURRENT_USER, kPath);
        harness::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\Vexlor Harness Test\\Sub");
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vexlor Harness Test\\Other", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
        RegCloseKey(key);
    }
    EXPECT_EQ(harness::DumpKey(HKEY_CURRENT_USER, kPath), saved);

    harness::DeleteKeyTree(HKEY_CURRENT_USER, kPath);
    {
        // A key that was missing when the guard was made is deleted again, even though something
        // created it; it dumps as "".
        harness::KeyGuard guard(HKEY_CURRENT_USER, kPath);
        RegCreateKeyExA(HKEY_CURRENT_USER, kPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr);
        RegCloseKey(key);
    }
    EXPECT_EQ(harness::DumpKey(HKEY_CURRENT_USER, kPath), "") << "a missing key stays missing";
}

TEST(HarnessTest, GbkBytes) {
    // The expected values are the code page 936 bytes of the UTF-8 literal; ASCII passes
    // unchanged, and an empty text stays empty.
    EXPECT_EQ(harness::Gbk("卸载"), "\xD0\xB6\xD4\xD8");
    EXPECT_EQ(harness::Gbk("a"), "a");
    EXPECT_EQ(harness::Gbk(""), "");
}

}  // namespace
