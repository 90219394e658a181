// The exit code of the uninstall, which deployment tools read: each one from a
// real cause, on both families.
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness/harness.h"

namespace {

using harness::Installation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

const DWORD kDone = 0;
const DWORD kDoneAtRestart = 3010;
const DWORD kCancelled = 1602;
const DWORD kFailed = 1603;

std::string InstallationName(const char* what) {
    return std::string("exit ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

// A file held open without sharing its deletion: it can be neither deleted nor
// moved, only scheduled for deletion at the next restart under its own name.
class HeldFile {
  public:
    explicit HeldFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr)) {
        EXPECT_NE(INVALID_HANDLE_VALUE, handle_) << path;
    }
    ~HeldFile() { CloseHandle(handle_); }

  private:
    HANDLE handle_;
};

struct ExitCase {
    const char* name;
    // Lays out the installation beyond the stub Vexlor.exe; may hold a file open
    // or change the script's place for the run.
    std::function<void(const Installation&, ScriptPlace&)> layOut;
    const char* arguments;
    int confirmAnswer;
    DWORD expected;
};

TEST(UninstallExitCodeTest, TellsWhatBecameOfTheInstallation) {
    std::unique_ptr<HeldFile> held;
    const ExitCase cases[] = {
        {"everything removed",
         [](const Installation& installation, ScriptPlace&) {
             installation.MakeFolder("Docs");
             installation.WriteFile("Docs\\readme.txt", "r");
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
             installation.WriteList({"Docs", "Vexlor.exe"});
         },
         "/s", IDYES, kFailed},
        {"no list", [](const Installation&, ScriptPlace&) {}, "/s", IDYES, kFailed},
        {"the clean-up script cannot be written",
         [](const Installation& installation, ScriptPlace& place) {
             installation.WriteList({"Vexlor.exe"});
             RemoveDirectoryA(place.Folder().c_str());
         },
         "/s", IDYES, kFailed},
        {"the confirmation declined",
         [](const Installation& installation, ScriptPlace&) {
             installation.WriteList({"Vexlor.exe"});
         },
         "", IDNO, kCancelled},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        uninstall_test::WininitGuard wininit;
        harness::KeyGuard settings(HKEY_CURRENT_USER, "Software\\Vexlor");
        Installation installation(InstallationName("code"));
        ScriptPlace place(installation, false);
        installation.WriteStubVexlor();
        c.layOut(installation, place);
        Outcome outcome =
            RunProgram(installation, c.arguments, c.confirmAnswer, installation.Folder());
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(c.expected, outcome.exitCode);
        held.reset();
    }
}

}  // namespace
