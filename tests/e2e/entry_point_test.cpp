// The program run as its users and its clean-up script run it: switches that
// pause, notify or do nothing, and the rich edit library that the setup loads.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include "e2e/uninstall_support.h"
#include "e2e/touched_keys.h"
#include "harness/built_in_messages.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using harness::Installation;
using harness::Program;
using uninstall_test::LayOutSmallInstallation;

const DWORD kRunLimit = 20000;
// Longer than the pause that the clean-up script's switch once made.
const DWORD kLockHeldFor = 2500;
const char kDialogClass[] = "#32770";
const char kOverridesKey[] = "Software\\Wine\\AppDefaults\\uninstall.exe\\DllOverrides";
// System libraries that the program uses, planted under their names.
const char* const kPlantedLibraries[] = {"riched32", "version"};

// What an uninstall would take away: the settings key and the application
// path. A run that must change nothing leaves them as they are.
struct KeyName {
    HKEY root;
    const char* path;
};
const KeyName kWatchedKeys[] = {
    {HKEY_CURRENT_USER, "Software\\Vexlor"},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe"},
    {HKEY_LOCAL_MACHINE,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver"},
};

std::string InstallationName(const char* what) {
    return std::string("entry ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

std::string RegistryState() {
    std::string state;
    for (const KeyName& key : kWatchedKeys) {
        state += key.path + std::string(":\n") + harness::DumpKey(key.root, key.path);
    }
    return state;
}

// Registrations for the watched keys to guard and to fill, so that an
// uninstall that ran by mistake would show.
class Registrations {
  public:
    Registrations() {
        for (const KeyName& key : kWatchedKeys) {
            guards_.emplace_back(new harness::KeyGuard(key.root, key.path));
            HKEY handle = nullptr;
            if (RegCreateKeyExA(key.root, key.path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                nullptr, &handle, nullptr) == ERROR_SUCCESS) {
                const char marker[] = "left by the test";
                RegSetValueExA(handle, "TestMarker", 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(marker), sizeof(marker));
                RegCloseKey(handle);
            }
        }
    }

  private:
    std::vector<std::unique_ptr<harness::KeyGuard>> guards_;
};

struct QuietCase {
    const char* name;
    const char* arguments;
};

// Runs the program to its end and fails on any window it shows meanwhile.
void RunWithoutWindow(Program& program, DWORD& elapsed) {
    DWORD start = GetTickCount();
    std::vector<HWND> shown;
    harness::WaitUntil(
        [&] {
            shown = harness::VisibleTopLevelWindows(program.Id());
            return !shown.empty() || !program.Running();
        },
        kRunLimit);
    for (HWND window : shown) {
        ADD_FAILURE() << "a window was shown: class " << harness::ClassName(window) << ", text "
                      << harness::Text(window);
    }
    std::optional<DWORD> exitCode = program.WaitForExit(kRunLimit);
    elapsed = GetTickCount() - start;
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end";
    EXPECT_EQ(*exitCode, 0u);
}

TEST(EntryPointTest, SwitchesThatChangeNothing) {
    const QuietCase cases[] = {
        // No run holds the lock that the clean-up script's switch waits for.
        {"wait", "/wait"},
        {"wait with a dash and more letters", "-Waiting"},
        {"silent is not s", "/silent"},
        {"two dashes", "--"},
        {"a lone slash", "/"},
        {"a slash in a quoted path", "\"C:\\no such folder/x\""},
    };
    Registrations registrations;
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("quiet"));
        LayOutSmallInstallation(installation);
        std::string filesBefore = harness::SnapshotTree(installation.Root());
        std::string registryBefore = RegistryState();

        Program program(installation.ProgramPath(), c.arguments, installation.Folder());
        DWORD elapsed = 0;
        RunWithoutWindow(program, elapsed);

        EXPECT_EQ(harness::SnapshotTree(installation.Root()), filesBefore);
        EXPECT_EQ(RegistryState(), registryBefore);
    }
}

std::string ExpectedNotice(const std::string& programPath) {
    return harness::Gbk("卸载已完成") + "\n" + harness::Gbk("你应该手动删除 ") + programPath;
}

// Holds the run lock as a run does, once the clean-up scripts of earlier tests, whose
// copies of the program take it in turn, have let it go.
class RunLockTakenInTurn {
  public:
    RunLockTakenInTurn()
        : lock_(CreateMutexA(nullptr, FALSE, uninstall_test::RunLockName().c_str())) {
        DWORD state = lock_ != nullptr ? WaitForSingleObject(lock_, kRunLimit) : WAIT_FAILED;
        EXPECT_TRUE(state == WAIT_OBJECT_0 || state == WAIT_ABANDONED) << "the lock stays taken";
    }
    ~RunLockTakenInTurn() {
        ReleaseMutex(lock_);
        CloseHandle(lock_);
    }
    RunLockTakenInTurn(const RunLockTakenInTurn&) = delete;
    RunLockTakenInTurn& operator=(const RunLockTakenInTurn&) = delete;

  private:
    HANDLE lock_;
};

struct NoticeCase {
    const char* name;
    const char* arguments;
    bool lockHeld;  // a run holds the lock until the notice has not come for a while
};

TEST(EntryPointTest, WarningShowsTheRemovalNotice) {
    const NoticeCase cases[] = {
        {"warning", "/warning", false},
        {"dash and capitals", "-WARNING", false},
        {"after the wait for the run that holds the lock", "/wait /warning", true},
    };
    Registrations registrations;
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("warning"));
        LayOutSmallInstallation(installation);
        std::string filesBefore = harness::SnapshotTree(installation.Root());
        std::string registryBefore = RegistryState();

        auto lock = c.lockHeld ? std::make_unique<RunLockTakenInTurn>() : nullptr;
        Program program(installation.ProgramPath(), c.arguments, installation.Folder());
        if (lock != nullptr) {
            EXPECT_EQ(nullptr, harness::WaitForWindow(program.Id(), kDialogClass, kLockHeldFor))
                << "the notice came while a run held the lock";
            lock.reset();
        }
        HWND box = harness::WaitForWindow(program.Id(), kDialogClass, kRunLimit);
        ASSERT_NE(box, nullptr) << "no notice";

        EXPECT_EQ(harness::Text(box), harness::Gbk("卸载 Vexlor"));
        std::string text = harness::MessageBoxText(box);
        std::string expected = ExpectedNotice(installation.ProgramPath());
        EXPECT_EQ(text, expected) << harness::Hex(text) << "\nexpected\n" << harness::Hex(expected);
        EXPECT_TRUE(harness::MessageBoxHasIcon(box));
        EXPECT_TRUE(harness::IsItemPresent(box, IDOK));
        EXPECT_FALSE(harness::IsItemPresent(box, IDYES));
        EXPECT_FALSE(harness::IsItemPresent(box, IDCANCEL));
        EXPECT_EQ(harness::VisibleTopLevelWindows(program.Id()).size(), 1u);

        harness::Answer(box, IDOK);
        std::optional<DWORD> exitCode = program.WaitForExit(kRunLimit);
        ASSERT_TRUE(exitCode.has_value()) << "the program did not end after the notice";
        EXPECT_EQ(*exitCode, 0u);
        EXPECT_EQ(harness::SnapshotTree(installation.Root()), filesBefore);
        EXPECT_EQ(RegistryState(), registryBefore);
    }
}

const char kEnglishHelp[] =
    "Usage: uninstall.exe [switches]\n"
    "(no switch)\tuninstall Vexlor\n"
    "/setup\tchoose the file types and shortcuts\n"
    "/s\tsilent: ask nothing\n"
    "/log[=path]\tlog every change (default: \"Vexlor uninstall.log\" in the Windows temp folder)\n"
    "/wait, /warning\tused by the clean-up script\n"
    "/? or /help\tshow this help\n"
    "\n"
    "Exit codes of the uninstall:\n"
    "0\tdone\n"
    "3010\tdone once Windows restarts\n"
    "1602\tthe user cancelled the uninstall\n"
    "1603\tthe uninstall failed, or something could not be removed\n"
    "1618\tanother setup or uninstall of Vexlor is running";

std::string BuiltInHelp() {
    for (const harness::BuiltInMessage& message : harness::kBuiltInMessages) {
        if (message.id == MSG_HELP_TEXT) {
            return harness::Gbk(message.utf8);
        }
    }
    return std::string();
}

struct HelpCase {
    const char* name;
    const char* arguments;
    bool english;  // with the English edition's language file beside the program
};

// The switches and the exit codes, in a box; help counts as a switch, so even
// with "/s" it never uninstalls.
TEST(EntryPointTest, HelpListsTheSwitchesAndTheExitCodes) {
    const HelpCase cases[] = {
        {"question mark", "/?", false},
        {"help in capitals", "-HELP", false},
        {"silent help", "/s /help", false},
        {"English edition", "/?", true},
    };
    Registrations registrations;
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("help"));
        LayOutSmallInstallation(installation);
        if (c.english) {
            ASSERT_TRUE(installation.WriteFile(
                "uninstall.lng",
                harness::ReadFileBytes(harness::BuildFolder() + "\\english\\uninstall.lng")));
        }
        std::string filesBefore = harness::SnapshotTree(installation.Root());
        std::string registryBefore = RegistryState();

        Program program(installation.ProgramPath(), c.arguments, installation.Folder());
        HWND box = harness::WaitForWindow(program.Id(), kDialogClass, kRunLimit);
        ASSERT_NE(box, nullptr) << "no help";
        EXPECT_EQ(harness::Text(box), c.english ? "Uninstall Vexlor" : harness::Gbk("卸载 Vexlor"));
        EXPECT_EQ(harness::MessageBoxText(box), c.english ? kEnglishHelp : BuiltInHelp());
        harness::Answer(box, IDOK);
        std::optional<DWORD> exitCode = program.WaitForExit(kRunLimit);
        ASSERT_TRUE(exitCode.has_value()) << "the program did not end after the help";
        EXPECT_EQ(*exitCode, 0u);
        EXPECT_EQ(harness::SnapshotTree(installation.Root()), filesBefore);
        EXPECT_EQ(RegistryState(), registryBefore);
    }
}

// With Wine told to search for a library as Windows does (a file on the search
// path before the system's own), a program that loaded "version.dll" or
// "riched32.dll" by its bare name would take the planted one. The setup needs
// both: the rich edit library for its dialog, the version library for the
// uninstall entry; the uninstall and the clean-up script's "/wait" need
// neither, and must not load one either.
TEST(EntryPointTest, PlantedSystemLibrariesAreNeverLoaded) {
    auto guards = uninstall_test::GuardTouchedKeys();
    Installation installation(InstallationName("planted"));
    LayOutSmallInstallation(installation);
    harness::KeyGuard overrides(HKEY_CURRENT_USER, kOverridesKey);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kOverridesKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char order[] = "native,builtin";
    std::string current = installation.Root() + "\\current folder";
    ASSERT_TRUE(harness::MakeFolders(current));
    for (const char* library : kPlantedLibraries) {
        RegSetValueExA(key, library, 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                       sizeof(order));
        std::string planted = harness::FixtureFolder() + "\\" + library + ".dll";
        ASSERT_TRUE(CopyFileA(planted.c_str(),
                              installation.PathOf(library + std::string(".dll")).c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(planted.c_str(), (current + "\\" + library + ".dll").c_str(), FALSE));
    }
    RegCloseKey(key);
    // The 9x family's script starts the program through "start", whose quoted
    // path Wine's interpreter takes for a window title, as the NT family's
    // does; it then waits for ever. So the script runs on the NT family only.
    const bool nt = harness::CurrentFamily() == harness::Family::Nt;
    uninstall_test::ScriptPlace place(installation, nt);

    struct Run {
        const char* name;
        const char* arguments;
        std::string directory;
    };
    const Run runs[] = {
        {"the pause of the clean-up script", "/wait", current},
        {"a run that does nothing", "/", installation.Folder()},
        {"the setup's dialog", "/setup", current},
        {"the silent setup", "/setup /s", installation.Folder()},
        {"the silent uninstall", "/s", current},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        if (std::string(run.arguments) == "/setup") {
            Program program(installation.ProgramPath(), run.arguments, run.directory);
            HWND dialog = harness::WaitForWindow(program.Id(), kDialogClass, kRunLimit);
            ASSERT_NE(dialog, nullptr) << "no setup dialog";
            harness::PressKey(dialog, VK_ESCAPE);
            ASSERT_TRUE(program.WaitForExit(kRunLimit).has_value()) << "the setup did not end";
        } else {
            uninstall_test::Outcome outcome = uninstall_test::RunProgram(
                installation.ProgramPath(), run.arguments, IDYES, run.directory);
            EXPECT_TRUE(outcome.ended);
        }
        for (const char* library : kPlantedLibraries) {
            std::string marker = library + std::string(".loaded");
            EXPECT_FALSE(installation.Exists(marker)) << marker << " beside the program";
            EXPECT_FALSE(harness::PathExists(current + "\\" + marker))
                << marker << " in the current folder";
        }
    }
    // The script's copy of the program pauses with "/wait" beside the planted ones.
    EXPECT_TRUE(!nt || uninstall_test::WaitForScript(place));
    for (const char* library : kPlantedLibraries) {
        EXPECT_FALSE(installation.Exists(library + std::string(".loaded")))
            << library << " loaded by the clean-up script's copy";
    }
}

}  // namespace
