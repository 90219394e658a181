// What an interactive uninstall shows: its progress window from the
// confirmation to the end, and one message on the outcome once the clean-up
// script runs; a silent one shows neither.
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <psapi.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "lang/messages.h"

namespace {

using harness::Installation;
using uninstall_test::ScriptPlace;

const char kDialogClass[] = "#32770";
const DWORD kRunLimit = 120000;
const DWORD kAnswerWait = 1000;
// Longer than the pause that the clean-up script's copy of the program once made.
const DWORD kOutcomeHeldOpen = 3000;
// Enough entries that the removal lasts long enough to be watched.
const int kFolders = 300;
const int kFilesPerFolder = 10;

std::string InstallationName(const char* what) {
    return std::string("progress ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

// Folders of files, each folder listed before its files, then the program.
void LayOutManyEntries(const Installation& installation) {
    std::vector<std::string> lines;
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string name = "d" + std::to_string(folder);
        installation.MakeFolder(name);
        lines.push_back(name);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            const std::string entry = name + "\\f" + std::to_string(file) + ".txt";
            installation.WriteFile(entry, "x");
            lines.push_back(entry);
        }
    }
    lines.push_back("uninstall.exe");
    installation.WriteList(lines);
}

bool IsProgressWindow(HWND window) {
    return harness::IsItemPresent(window, IDC_PROGRESS_BAR);
}

// The window answers a message that it is sent within the bound.
bool Answers(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerWait, &result) != 0;
}

// The bar's answer, or nothing when the window did not answer (or is gone).
std::optional<LRESULT> BarMessage(HWND window, UINT message, WPARAM wParam) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(GetDlgItem(window, IDC_PROGRESS_BAR), message, wParam, 0,
                            SMTO_ABORTIFHUNG, kAnswerWait, &result) == 0) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

// What a user saw of a run, watched every few milliseconds.
struct Watched {
    bool ended = false;
    DWORD exitCode = 0;
    std::vector<uninstall_test::ShownBox> boxes;
    int progressWindows = 0;  // distinct ones seen
    std::string progressTitle;
    std::string progressLine;
    std::vector<LRESULT> positions;  // of the bar, as it changed
    LRESULT range = 0;
    bool alwaysAnswered = true;
    bool fullAtOutcome = false;
    bool progressOpenAtOutcome = false;
    size_t scriptStartsAtOutcome = 0;
    bool runningWhileHeldOpen = false;
};

// Until the run's last message: the window answers, and where its bar is.
void WatchProgress(HWND window, Watched& watched) {
    std::optional<LRESULT> position = BarMessage(window, PBM_GETPOS, 0);
    watched.alwaysAnswered = Answers(window) && position.has_value() && watched.alwaysAnswered;
    if (position.has_value() &&
        (watched.positions.empty() || watched.positions.back() != *position)) {
        watched.positions.push_back(*position);
    }
}

// Called at the message after the confirmation with the progress window (null when
// none was seen) and the running program.
using OutcomeLook = std::function<void(HWND progress, const harness::Program& program)>;

// Runs the uninstall of the installation, answers the confirmation with Yes and
// watches the progress window; at the message after the confirmation notes what
// the bar shows and whether the recording interpreter was started (when
// scriptStarts is 1: it is waited for), looks, keeps it open for holdOpen, then answers.
Watched WatchUninstall(const Installation& installation, const ScriptPlace& place,
                       size_t scriptStarts, DWORD holdOpen = 0, const OutcomeLook& look = nullptr) {
    Watched watched;
    harness::Program program(installation.ProgramPath(), "", installation.Root());
    HWND progress = nullptr;
    bool outcomeShown = false;
    DWORD start = GetTickCount();
    while (program.Running() && GetTickCount() - start < kRunLimit) {
        HWND box = nullptr;
        for (HWND window : harness::VisibleTopLevelWindows(program.Id())) {
            if (harness::ClassName(window) != kDialogClass) {
                continue;
            }
            // The progress window seen before may be going meanwhile, its controls
            // first: it is no message box then.
            if (window == progress) {
                if (!outcomeShown) {
                    WatchProgress(window, watched);
                }
            } else if (!IsProgressWindow(window)) {
                box = window;
            } else {
                progress = window;
                ++watched.progressWindows;
                watched.progressTitle = harness::Text(window);
                watched.progressLine = harness::ItemText(window, IDC_PROGRESS_TEXT);
                watched.range = BarMessage(window, PBM_GETRANGE, FALSE).value_or(0);
                WatchProgress(window, watched);
            }
        }
        if (box == nullptr) {
            Sleep(5);
            continue;
        }
        const bool confirmation = harness::IsItemPresent(box, IDYES);
        if (!confirmation) {
            outcomeShown = true;
            watched.progressOpenAtOutcome = progress != nullptr && IsWindow(progress);
            watched.fullAtOutcome = watched.progressOpenAtOutcome &&
                                    BarMessage(progress, PBM_GETPOS, 0) == watched.range;
            watched.scriptStartsAtOutcome = place.RecordedStarts(scriptStarts).size();
            if (look) {
                look(progress, program);
            }
            Sleep(holdOpen);
            watched.runningWhileHeldOpen = program.Running();
        }
        watched.boxes.push_back({harness::Text(box), harness::MessageBoxText(box)});
        harness::Answer(box, confirmation ? IDYES : IDOK);
        harness::WaitForWindowGone(box);
    }
    std::optional<DWORD> code = program.WaitForExit(kRunLimit);
    watched.ended = code.has_value();
    watched.exitCode = code.value_or(0);
    return watched;
}

std::string WithPath(int message, const std::string& path) {
    std::string text = uninstall_test::MessageText(message);
    text.replace(text.find("%s"), 2, path);
    return text;
}

TEST(UninstallProgressTest, WindowShowsTheRemovalAndAnswersThroughout) {
    harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
    Installation installation(InstallationName("window"));
    ScriptPlace place(installation, false);
    LayOutManyEntries(installation);
    Watched watched = WatchUninstall(installation, place, 1);
    ASSERT_TRUE(watched.ended);
    EXPECT_EQ(0u, watched.exitCode);
    EXPECT_EQ(1, watched.progressWindows);
    EXPECT_EQ(uninstall_test::MessageText(MSG_UNINSTALL_CAPTION), watched.progressTitle);
    EXPECT_EQ(harness::Gbk("正在从你的计算机中删除 Vexlor，请稍候……"), watched.progressLine);
    EXPECT_TRUE(watched.alwaysAnswered) << "the window did not answer a message in time";
    ASSERT_GT(watched.range, 0);
    ASSERT_GE(watched.positions.size(), 3u) << "the bar did not move with the removal";
    for (size_t i = 1; i < watched.positions.size(); ++i) {
        EXPECT_GT(watched.positions[i], watched.positions[i - 1]) << "moved back at " << i;
    }
    EXPECT_LT(watched.positions.front(), watched.range) << "full from the start";
    EXPECT_TRUE(watched.progressOpenAtOutcome);
    EXPECT_TRUE(watched.fullAtOutcome);
    EXPECT_FALSE(installation.Exists("d0"));
    EXPECT_FALSE(installation.Exists("d" + std::to_string(kFolders - 1)));
}

// The module that the process was started from: the first that it lists.
HMODULE ProgramModule(HANDLE process) {
    HMODULE module = nullptr;
    DWORD needed = 0;
    return EnumProcessModules(process, &module, sizeof(module), &needed) ? module : nullptr;
}

// The window and each of its controls were made as the module's (their instance).
bool MadeAs(HWND window, HMODULE module) {
    bool made = module != nullptr &&
                GetWindowLongPtrA(window, GWLP_HINSTANCE) == reinterpret_cast<LONG_PTR>(module);
    for (HWND child = GetWindow(window, GW_CHILD); made && child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        made = GetWindowLongPtrA(child, GWLP_HINSTANCE) == reinterpret_cast<LONG_PTR>(module);
    }
    return made;
}

// The language library is freed, and its file deleted with the rest, while the window made
// from its template still shows: the window keeps its texts and holds no handle of the
// library. Its file is the planted one, whose code must not run on the NT family either.
TEST(UninstallProgressTest, WindowOutlivesTheLanguageLibrary) {
    harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
    Installation installation(InstallationName("library"));
    ScriptPlace place(installation, false);
    ASSERT_TRUE(installation.WriteFile(
        "vxalng.dll",
        harness::ReadFileBytes(harness::FixtureFolder() + "\\planted-language\\vxalng.dll")));
    installation.WriteStubVexlor();
    installation.WriteList({"vxalng.dll", "Vexlor.exe", "uninstall.exe"});
    struct Seen {
        bool progress = false;
        bool libraryThere = true;
        std::string title;
        std::string line;
        bool madeAsProgram = false;
    } seen;
    Watched watched = WatchUninstall(
        installation, place, 1, 0, [&](HWND progress, const harness::Program& program) {
            seen.progress = progress != nullptr && IsWindow(progress);
            if (!seen.progress) {
                return;
            }
            seen.libraryThere = installation.Exists("vxalng.dll");
            seen.title = harness::Text(progress);
            seen.line = harness::ItemText(progress, IDC_PROGRESS_TEXT);
            seen.madeAsProgram = MadeAs(progress, ProgramModule(program.Handle()));
        });
    ASSERT_TRUE(watched.ended);
    EXPECT_EQ(0u, watched.exitCode);
    ASSERT_EQ(2u, watched.boxes.size());
    EXPECT_EQ("Uninstall Vexlor", watched.boxes[0].caption);
    ASSERT_TRUE(seen.progress) << "no progress window at the outcome";
    EXPECT_FALSE(seen.libraryThere) << "the library's file stays";
    EXPECT_EQ("Uninstall Vexlor", seen.title);
    EXPECT_EQ("Removing Vexlor from your computer. Please wait...", seen.line);
    EXPECT_TRUE(seen.madeAsProgram) << "the window holds a handle of another module";
    EXPECT_EQ(harness::CurrentFamily() == harness::Family::Win9x,
              installation.Exists("vxalng.loaded"));
}

// One message per outcome, shown once the clean-up script has started.
TEST(UninstallProgressTest, EachOutcomeHasItsMessage) {
    struct Case {
        const char* name;
        std::function<void(const Installation&, ScriptPlace&)> layOut;
        std::function<std::string(const Installation&)> expected;
        bool scriptStarted;
    };
    std::unique_ptr<HANDLE, void (*)(HANDLE*)> held(nullptr, [](HANDLE* handle) {
        CloseHandle(*handle);
        delete handle;
    });
    const Case cases[] = {
        {"removed",
         [](const Installation& installation, ScriptPlace&) {
             installation.WriteList({"Vexlor.exe", "uninstall.exe", "Uninstall.lst"});
         },
         [](const Installation&) { return uninstall_test::MessageText(MSG_UNINSTALL_REMOVED); },
         true},
        {"a file in use goes at the next restart",
         [&held](const Installation& installation, ScriptPlace&) {
             installation.WriteFile("held.dat", "h");
             // Neither deleted nor moved: it goes under its own name.
             held.reset(new HANDLE(CreateFileA(installation.PathOf("held.dat").c_str(),
                                               GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, 0, nullptr)));
             installation.WriteList({"Vexlor.exe", "held.dat", "uninstall.exe"});
         },
         [](const Installation&) { return uninstall_test::MessageText(MSG_RESTART_NEEDED); }, true},
        {"the folder holds a file of the user's",
         [](const Installation& installation, ScriptPlace&) {
             installation.WriteFile("notes.txt", "the user's");
             installation.WriteList({"Vexlor.exe", "uninstall.exe"});
         },
         [](const Installation& installation) {
             return WithPath(MSG_FOLDER_KEPT, installation.Folder());
         },
         true},
        {"a listed folder holds a file of the user's",
         [](const Installation& installation, ScriptPlace&) {
             installation.MakeFolder("Docs");
             installation.WriteFile("Docs\\mine.txt", "the user's");
             installation.WriteList({"Docs", "Vexlor.exe", "uninstall.exe"});
         },
         [](const Installation& installation) {
             return WithPath(MSG_FOLDER_KEPT, installation.Folder());
         },
         true},
        {"the clean-up script cannot start",
         [](const Installation& installation, ScriptPlace& place) {
             installation.WriteList({"Vexlor.exe", "uninstall.exe"});
             place.BreakInterpreter();
         },
         [](const Installation& installation) {
             return WithPath(MSG_UNINSTALL_UNFINISHED, installation.ProgramPath());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uninstall_test::WininitGuard wininit;
        const uninstall_test::PendingValue pending = uninstall_test::ReadPendingValue();
        harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
        Installation installation(InstallationName("outcome"));
        ScriptPlace place(installation, false);
        installation.WriteStubVexlor();
        c.layOut(installation, place);
        Watched watched = WatchUninstall(installation, place, c.scriptStarted ? 1 : 0);
        held.reset();
        uninstall_test::WritePendingValue(pending);
        ASSERT_TRUE(watched.ended);
        ASSERT_EQ(2u, watched.boxes.size()) << "the confirmation, then the outcome";
        EXPECT_EQ(c.expected(installation), watched.boxes[1].text);
        EXPECT_EQ(uninstall_test::MessageText(MSG_UNINSTALL_CAPTION), watched.boxes[1].caption);
        EXPECT_EQ(c.scriptStarted ? 1u : 0u, watched.scriptStartsAtOutcome);
        EXPECT_TRUE(watched.progressOpenAtOutcome);
        EXPECT_TRUE(watched.fullAtOutcome);
    }
}

// The clean-up script's copy of the program waits for the run that started
// it, however long its last message stays open. Only the NT family's script
// runs under Wine's interpreter; RunLockTest shows the wait on both.
TEST(UninstallProgressTest, MessageLeftOpenStillEndsWithTheFolderRemoved) {
    if (harness::CurrentFamily() != harness::Family::Nt) {
        GTEST_SKIP() << "the 9x family's script does not run under Wine's interpreter";
    }
    harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
    Installation installation(InstallationName("held open"));
    ScriptPlace place(installation, true);
    uninstall_test::LayOutSmallInstallation(installation);
    Watched watched = WatchUninstall(installation, place, 0, kOutcomeHeldOpen);
    ASSERT_TRUE(watched.ended);
    EXPECT_EQ(0u, watched.exitCode);
    ASSERT_EQ(2u, watched.boxes.size());
    EXPECT_EQ(uninstall_test::MessageText(MSG_UNINSTALL_REMOVED), watched.boxes[1].text);
    EXPECT_TRUE(watched.runningWhileHeldOpen);
    EXPECT_TRUE(uninstall_test::WaitForScript(place));
    EXPECT_FALSE(harness::PathExists(installation.Folder())) << "the folder stays";
    EXPECT_FALSE(harness::PathExists(place.ScriptPath()));
}

TEST(UninstallProgressTest, SilentRunShowsNothing) {
    harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
    Installation installation(InstallationName("silent"));
    ScriptPlace place(installation, false);
    LayOutManyEntries(installation);
    installation.WriteFile("notes.txt", "the user's");
    harness::Program program(installation.ProgramPath(), "/s", installation.Root());
    int windows = 0;
    DWORD start = GetTickCount();
    while (program.Running() && GetTickCount() - start < kRunLimit) {
        for (HWND window : harness::VisibleTopLevelWindows(program.Id())) {
            windows += harness::ClassName(window) == kDialogClass ? 1 : 0;
        }
        Sleep(5);
    }
    std::optional<DWORD> code = program.WaitForExit(kRunLimit);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(0u, *code);
    EXPECT_EQ(0, windows) << "a silent run showed a window";
    EXPECT_FALSE(installation.Exists("d0"));
}

}  // namespace
