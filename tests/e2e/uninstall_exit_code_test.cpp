// The exit code of the uninstall, which deployment tools read: each one from a
// real cause, on both families.
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "lang/messages.h"

namespace {

using harness::Installation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

const DWORD kDone = 0;
const DWORD kDoneAtRestart = 3010;
const DWORD kCancelled = 1602;
const DWORD kFailed = 1603;
const DWORD kAlreadyRunning = 1618;

// InstallationName("code") gives "exit code " followed by the current family's name, so each
// family gets its own installation.
std::string InstallationName(const char* what) {
    return std::string("exit ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

// A file held open without sharing its deletion: it can be neither deleted nor
// moved, only scheduled for deletion at the next restart under its own name.
class HeldFile {
  public:
    // The handle is opened on construction and closed only on destruction, so the file stays held
    // as long as the test's unique_ptr keeps the object.
    explicit HeldFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr)) {
        // A failed open is reported but does not stop the case, which then runs without a held
        // file.
        EXPECT_NE(INVALID_HANDLE_VALUE, handle_) << path;
    }
    ~HeldFile() { CloseHandle(handle_); }

  private:
    HANDLE handle_;
};

// One row per cause of an exit code; name goes to SCOPED_TRACE so a failure shows which row it
// came from.
struct ExitCase {
    const char* name;
    // Lays out the installation beyond the stub Vexlor.exe; may hold a file open
    // or change the script's place for the run.
    std::function<void(const Installation&, ScriptPlace&)> layOut;
    // "/s" in every row but the declined one, whose empty arguments let the confirmation appear.
    const char* arguments;
    // The button that RunProgram gives the confirmation; it only matters in the row that runs
    // without "/s".
    int confirmAnswer;
    DWORD expected;
};

TEST(UninstallExitCodeTest, TellsWhatBecameOfTheInstallation) {
    // held and lock outlive the lambdas that fill them, so a file or run lock taken during layOut
    // stays held through RunProgram until the loop resets it.
    std::unique_ptr<HeldFile> held;
    std::unique_ptr<uninstall_test::HeldRunLock> lock;
    const ExitCase cases[] = {
        {"everything removed",
         [](const Installation& installation, ScriptPlace&) {
             installation.MakeFolder("Docs");
             installation.WriteFile("Docs\\readme.txt", "r");
             // The list names every entry in the folder, the uninstaller and the list itself
             // included, so nothing is left behind.
             installation.WriteList(
                 {"Docs", "Docs\\readme.txt", "Vexlor.exe", "uninstall.exe", "Uninstall.lst"});
         },
         "/s", IDYES, kDone},
        {"an entry in use goes at the next restart",
         [&held](const Installation& installation, ScriptPlace&) {
             installation.WriteFile("held.dat", "h");
             held = std::make_unique<HeldFile>(installation.PathOf("held.dat"));
             installation.WriteList({"Vexlor.exe", "held.dat", "Uninstall.lst"});
         },
         "/s", IDYES, kDoneAtRestart},
        {"a listed folder keeps a file that the list does not name",
         [](const Installation& installation, ScriptPlace&) {
             installation.MakeFolder("Docs");
             installation.WriteFile("Docs\\mine.txt", "the user's");
             // Docs is listed but mine.txt is not, so Docs cannot go and the run ends with
             // kFailed.
             installation.WriteList({"Docs", "Vexlor.exe"});
         },
         "/s", IDYES, kFailed},
        {"no list", [](const Installation&, ScriptPlace&) {}, "/s", IDYES, kFailed},
        {"the clean-up script cannot be written",
         [](const Installation& installation, ScriptPlace& place) {
             installation.WriteList({"Vexlor.exe"});
             place.TakeAwayTempFolders();
         },
         "/s", IDYES, kFailed},
        {"the clean-up script cannot be started",
         [](const Installation& installation, ScriptPlace& place) {
             installation.WriteList({"Vexlor.exe"});
             place.BreakInterpreter();
         },
         "/s", IDYES, kFailed},
        {"another setup or uninstall runs",
         [&lock](const Installation& installation, ScriptPlace&) {
             installation.WriteList({"Vexlor.exe"});
             // Taken after the list is written and held until after the run's exit code is
             // checked.
             lock = std::make_unique<uninstall_test::HeldRunLock>();
         },
         "/s", IDYES, kAlreadyRunning},
        {"the confirmation declined",
         [](const Installation& installation, ScriptPlace&) {
             installation.WriteList({"Vexlor.exe"});
         },
         "", IDNO, kCancelled},
    };
    // Every guard, installation and script place is made inside the loop, so each case starts from
    // a fresh layout and they are destroyed at the end of the iteration.
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        uninstall_test::WininitGuard wininit;
        harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
        Installation installation(InstallationName("code"));
        ScriptPlace place(installation, false);
        // Written before layOut, so every row has Vexlor.exe whether or not its list names it.
        installation.WriteStubVexlor();
        c.layOut(installation, place);
        Outcome outcome = RunProgram(installation.ProgramPath(), c.arguments, c.confirmAnswer,
                                     installation.Folder());
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(c.expected, outcome.exitCode);
        // Released after the checks so the next case starts with no file held and no run lock.
        held.reset();
        lock.reset();
    }
}

// A removal that cannot finish says so: without the clean-up script nothing
// would remove the program and its folder, so the list stays, and running the
// program again finishes the removal.
TEST(UninstallExitCodeTest, ScriptThatCannotStartLeavesTheListForASecondRun) {
    // nt decides where the script is expected and what the second run must show.
    const bool nt = harness::CurrentFamily() == harness::Family::Nt;
    harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
    Installation installation(InstallationName("unfinished"));
    const std::string log = installation.Root() + "\\run.log";
    {
        ScriptPlace place(installation, false);
        place.BreakInterpreter();
        installation.WriteStubVexlor();
        installation.WriteList({"Vexlor.exe", "uninstall.exe", "Uninstall.lst"});
        // The log path is quoted because InstallationName puts spaces in it.
        Outcome outcome = RunProgram(installation.ProgramPath(), "/log=\"" + log + "\"", IDYES,
                                     installation.Folder());
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(kFailed, outcome.exitCode);
        // boxes[0] is the confirmation; boxes[1] is the message that the removal is unfinished.
        ASSERT_EQ(2u, outcome.boxes.size()) << "the confirmation, then what is left";
        std::string expected = uninstall_test::MessageText(MSG_UNINSTALL_UNFINISHED);
        // The message's %s is replaced by the program's path, so the user is told what to run
        // again.
        expected.replace(expected.find("%s"), 2, installation.ProgramPath());
        EXPECT_EQ(expected, outcome.boxes[1].text);
        // The list and uninstall.exe stay for the second run, while Vexlor.exe is already gone.
        EXPECT_TRUE(installation.Exists("Uninstall.lst"));
        EXPECT_TRUE(installation.Exists("uninstall.exe"));
        EXPECT_FALSE(installation.Exists("Vexlor.exe"));
        // The log names the script that could not be started.
        const std::string written = harness::ReadFileBytes(log);
        const std::string failed = "script failed  ";
        const std::string why =
            " (cannot be started, error " + std::to_string(ERROR_FILE_NOT_FOUND) + ")";
        const size_t named = written.find(failed);
        ASSERT_NE(std::string::npos, named) << written;
        const size_t end = written.find(why, named);
        ASSERT_NE(std::string::npos, end) << written;
        // The script path lies between the label and the reason; for a log line "script failed
        // C:\\t\\Uninstall_Vxa.Bat (cannot be started, error 2)" it is C:\\t\\Uninstall_Vxa.Bat.
        const std::string script =
            written.substr(named + failed.size(), end - named - failed.size());
        const std::string scriptFolder = uninstall_test::FolderOf(script);
        if (nt) {
            EXPECT_TRUE(uninstall_test::IsScriptFolder(scriptFolder)) << script;
        } else {
            EXPECT_EQ(place.TempFolder(), scriptFolder);
        }
        EXPECT_EQ(scriptFolder + "\\Uninstall_Vxa.Bat", script);
        EXPECT_FALSE(harness::PathExists(script)) << "a script nothing will run";
        // On NT the script's folder must be gone; on the 9x family it must still exist.
        EXPECT_NE(nt, harness::PathExists(scriptFolder)) << "the script's own folder stays";
        EXPECT_NE(std::string::npos, written.find("exit code      1603")) << written;
    }
    // The 9x family's script cannot run under Wine's interpreter: there the
    // recording one shows that it was started.
    ScriptPlace place(installation, nt);
    // A silent second run on the list left by the first.
    Outcome again = RunProgram(installation, "/s", IDYES, installation.Folder());
    ASSERT_TRUE(again.ended);
    EXPECT_EQ(kDone, again.exitCode);
    EXPECT_TRUE(again.boxes.empty());
    if (nt) {
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
        EXPECT_FALSE(harness::PathExists(installation.Folder())) << "the folder stays";
    } else {
        const std::vector<std::string> starts = place.RecordedStarts(1);
        ASSERT_EQ(1u, starts.size());
        // Handles passed as the standard ones reach the interpreter only when inheritable.
        EXPECT_NE(std::string::npos, starts[0].find("\toutput usable")) << starts[0];
        // The list is gone, so the second run finished the removal.
        EXPECT_FALSE(installation.Exists("Uninstall.lst"));
    }
}

}  // namespace
