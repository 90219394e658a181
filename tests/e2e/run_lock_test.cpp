// One setup or uninstall at a time: a second run while the first holds the
// lock changes nothing and ends with 1618, quietly when silent; the clean-up
// script's switches and the help take no lock; a lock that a run left behind
// when it was cut off is taken over.
#include "e2e/touched_keys.h"
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "lang/messages.h"

namespace {

using harness::Installation;
using harness::Program;
using uninstall_test::HeldRunLock;
using uninstall_test::LayOutSmallInstallation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

const DWORD kRunLimit = 60000;
const DWORD kDone = 0;
const DWORD kAlreadyRunning = 1618;
const char kDialogClass[] = "#32770";

std::string InstallationName(const char* what) {
    return std::string("lock ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

// The names and sizes of the files below folder, a line each.
void ListFiles(const std::string& folder, const std::string& relative, std::string& list) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") {
            continue;
        }
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            list += relative + name + "\\\n";
            ListFiles(folder + "\\" + name, relative + name + "\\", list);
        } else {
            list += relative + name + " (" + std::to_string(found.nFileSizeLow) + " bytes)\n";
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// What a run would change: the installation's files and Vexlor's keys. (The
// clean-up script's interpreter, which records its start, may still run.)
std::string State(const Installation& installation) {
    std::string state;
    ListFiles(installation.Folder(), "", state);
    for (const uninstall_test::KeyName& key : uninstall_test::TouchedKeys()) {
        state += key.path + ":\n" + harness::DumpKey(key.root, key.path.c_str());
    }
    return state;
}

// The first run, held at its first window (the confirmation, or the setup's
// dialog) while a second one is made.
class WaitingRun {
  public:
    WaitingRun(const Installation& installation, const char* arguments)
        : program_(installation.ProgramPath(), arguments, installation.Folder()),
          window_(harness::WaitForWindow(program_.Id(), kDialogClass, kRunLimit)) {
        EXPECT_NE(nullptr, window_) << "the first run showed no window";
    }

    // Answers the window (IDCANCEL: closes it with Escape) and waits for the
    // end; the exit code.
    DWORD Finish(int answer) {
        if (window_ != nullptr && answer == IDCANCEL) {
            harness::PressKey(window_, VK_ESCAPE);
        } else if (window_ != nullptr) {
            harness::Answer(window_, answer);
        }
        harness::WaitForWindowGone(window_);
        // The uninstall's boxes after the confirmation, if any, are answered with OK; its
        // progress window asks for nothing, and the confirmation may take a moment to go.
        const DWORD start = GetTickCount();
        while (program_.Running() && GetTickCount() - start < kRunLimit) {
            HWND box = harness::WaitForWindow(program_.Id(), kDialogClass, 500, [](HWND window) {
                return harness::IsItemPresent(window, IDOK);
            });
            if (box != nullptr) {
                harness::Answer(box, IDOK);
            }
        }
        std::optional<DWORD> code = program_.WaitForExit(kRunLimit);
        EXPECT_TRUE(code.has_value()) << "the first run did not end";
        return code.value_or(0);
    }

  private:
    Program program_;
    HWND window_;
};

TEST(RunLockTest, SecondRunChangesNothing) {
    struct Case {
        const char* name;
        const char* arguments;
        bool box;  // the interactive runs say why they end
    };
    const Case cases[] = {
        {"silent uninstall", "/s", false},
        {"uninstall", "", true},
        {"silent setup", "/setup /s", false},
        {"setup", "/setup", true},
    };
    auto guards = uninstall_test::GuardTouchedKeys();
    Installation installation(InstallationName("second"));
    ScriptPlace place(installation, false);
    LayOutSmallInstallation(installation);
    HeldRunLock lock;
    const std::string before = State(installation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = RunProgram(installation, c.arguments, IDYES, installation.Folder());
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(kAlreadyRunning, outcome.exitCode);
        if (c.box) {
            ASSERT_EQ(1u, outcome.boxes.size());
            EXPECT_EQ(uninstall_test::MessageText(MSG_ALREADY_RUNNING), outcome.boxes[0].text);
        } else {
            EXPECT_TRUE(outcome.boxes.empty());
        }
        EXPECT_EQ(before, State(installation));
    }
    EXPECT_TRUE(place.RecordedStarts().empty()) << "a clean-up script was started";
}

// The notice and the help change nothing: they run while another run holds
// the lock.
TEST(RunLockTest, NoticeAndHelpTakeNoLock) {
    Installation installation(InstallationName("switches"));
    LayOutSmallInstallation(installation);
    HeldRunLock lock;
    const char* const arguments[] = {"/warning", "/?"};
    for (const char* argument : arguments) {
        SCOPED_TRACE(argument);
        Outcome outcome = RunProgram(installation, argument, IDOK, installation.Folder());
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(kDone, outcome.exitCode);
        EXPECT_EQ(1u, outcome.boxes.size());
    }
}

// The clean-up script's copy waits while the run that started the script holds
// the lock, however long that is (its last message may stay open), and ends
// soon after the lock is free.
TEST(RunLockTest, WaitSwitchWaitsForTheRunThatHoldsTheLock) {
    const DWORD kLongerThanTheOldPause = 3000;
    const DWORD kSoonAfter = 5000;
    Installation installation(InstallationName("wait"));
    LayOutSmallInstallation(installation);
    auto lock = std::make_unique<HeldRunLock>();
    Program waiting(installation.ProgramPath(), "/wait", installation.Root());
    ASSERT_TRUE(waiting.Started());
    EXPECT_FALSE(waiting.WaitForExit(kLongerThanTheOldPause).has_value())
        << "it ended while the lock was held";
    const DWORD released = GetTickCount();
    lock.reset();
    std::optional<DWORD> code = waiting.WaitForExit(kSoonAfter);
    ASSERT_TRUE(code.has_value()) << "still waiting after the lock was free";
    EXPECT_EQ(kDone, *code);
    EXPECT_LT(GetTickCount() - released, kSoonAfter);
}

// Two uninstalls, and a setup beside an uninstall, at once: the first holds
// the lock at its first window while the second runs to its end.
TEST(RunLockTest, OfTwoRunsAtOnceOneDoesTheWork) {
    struct Case {
        const char* name;
        const char* first;
        int firstAnswer;
        const char* second;
        DWORD firstCode;
    };
    const Case cases[] = {
        {"two uninstalls", "", IDYES, "/s", kDone},
        {"an uninstall while a setup runs", "/setup", IDCANCEL, "/s", kDone},
        {"a setup while an uninstall runs", "", IDYES, "/setup /s", kDone},
    };
    // The end of one uninstall alone, for the comparison.
    std::string oneRun;
    {
        auto guards = uninstall_test::GuardTouchedKeys();
        Installation installation(InstallationName("at once"));
        ScriptPlace place(installation, false);
        LayOutSmallInstallation(installation);
        EXPECT_EQ(kDone, RunProgram(installation, "/s").exitCode);
        oneRun = State(installation);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto guards = uninstall_test::GuardTouchedKeys();
        Installation installation(InstallationName("at once"));
        ScriptPlace place(installation, false);
        LayOutSmallInstallation(installation);
        const std::string before = State(installation);
        WaitingRun first(installation, c.first);
        Outcome second = RunProgram(installation, c.second, IDYES, installation.Folder());
        EXPECT_TRUE(second.ended);
        EXPECT_EQ(kAlreadyRunning, second.exitCode);
        EXPECT_EQ(before, State(installation)) << "the second run changed something";
        EXPECT_EQ(c.firstCode, first.Finish(c.firstAnswer));
        const bool uninstalled = std::string(c.first).empty();
        EXPECT_EQ(uninstalled ? oneRun : before, State(installation));
        if (!uninstalled) {
            // The setup was cancelled: the uninstall runs now, alone.
            EXPECT_EQ(kDone, RunProgram(installation, c.second).exitCode);
            EXPECT_EQ(oneRun, State(installation));
        }
    }
}

struct LockNameCase {
    const char* name;
    const char* version;  // Wine's name of the system the program sees; null: the family's
    const char* lock;
};

// From Vista on the lock lies in a namespace that only administrators can create
// or enter, where the system has such namespaces. Wine has none: there the
// program, whatever Windows it is shown, names the lock as older systems do,
// across sessions from 2000 on and bare before, and a run that holds the lock
// under that name keeps it out.
TEST(RunLockTest, NameWhereTheSystemHasNoPrivateNamespaces) {
    if (GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreatePrivateNamespaceA") != nullptr) {
        GTEST_SKIP() << "this system has private namespaces, where the lock lies";
    }
    const char kAllSessions[] = "Global\\Vexlor setup and uninstall";
    const char kBare[] = "Vexlor setup and uninstall";
    // Wine shows a 64-bit program no system older than XP.
    const bool bits32 = sizeof(void*) == 4;
    const LockNameCase ntCases[] = {
        {"Windows 10", "win10", kAllSessions},
        {"this system", nullptr, kAllSessions},
        {"XP", "winxp", kAllSessions},
        {"NT 4.0", bits32 ? "nt40" : nullptr, bits32 ? kBare : kAllSessions},
    };
    const LockNameCase win9xCases[] = {{"Windows 98", nullptr, kBare}};
    const bool nt = harness::CurrentFamily() == harness::Family::Nt;
    const std::vector<LockNameCase> cases =
        nt ? std::vector<LockNameCase>(std::begin(ntCases), std::end(ntCases))
           : std::vector<LockNameCase>(std::begin(win9xCases), std::end(win9xCases));
    for (const LockNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("name"));
        if (c.version != nullptr) {
            harness::SetProgramVersion("uninstall.exe", c.version);
        }
        ScriptPlace place(installation, false);
        LayOutSmallInstallation(installation);
        HANDLE lock = CreateMutexA(nullptr, TRUE, c.lock);
        ASSERT_NE(nullptr, lock) << GetLastError();
        Outcome outcome = RunProgram(installation, "/s");
        ReleaseMutex(lock);
        CloseHandle(lock);
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(kAlreadyRunning, outcome.exitCode);
        EXPECT_TRUE(installation.Exists("Uninstall.lst"));
    }
}

// Ends holding the lock, as a run that is cut off does.
DWORD WINAPI TakeLockAndEnd(void*) {
    return CreateMutexA(nullptr, TRUE, uninstall_test::RunLockName().c_str()) != nullptr ? 0 : 1;
}

// The system hands a lock whose holder ended without releasing it to the next
// one that waits for it, as abandoned: the next run goes on.
TEST(RunLockTest, LockOfARunThatWasCutOffIsTakenOver) {
    auto guards = uninstall_test::GuardTouchedKeys();
    Installation installation(InstallationName("abandoned"));
    ScriptPlace place(installation, false);
    LayOutSmallInstallation(installation);
    // A handle of the test's own keeps the abandoned lock in being.
    HANDLE kept = CreateMutexA(nullptr, FALSE, uninstall_test::RunLockName().c_str());
    ASSERT_NE(nullptr, kept);
    HANDLE holder = CreateThread(nullptr, 0, TakeLockAndEnd, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, holder);
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);

    Outcome outcome = RunProgram(installation, "/s");
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(kDone, outcome.exitCode);
    EXPECT_FALSE(installation.Exists("Uninstall.lst")) << "the run did not finish";
    CloseHandle(kept);
}

}  // namespace
