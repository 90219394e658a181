// Entries in use: moved out of the way where they can be, scheduled for
// deletion at the next restart, and gone after a simulated restart.
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "lang/messages.h"

namespace {

using harness::Installation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;
using uninstall_test::ShortName;
using uninstall_test::WininitGuard;
using uninstall_test::WininitPath;

const DWORD kRestartLimit = 60000;

bool IsNt() {
    return harness::CurrentFamily() == harness::Family::Nt;
}

std::string InstallationName(const std::string& what) {
    return "uninstall " + what + " " + harness::FamilyName(harness::CurrentFamily());
}

std::string Lower(std::string text) {
    CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

bool IsScheduled(const std::string& fullName, const std::string& wininit) {
    if (IsNt()) {
        std::vector<std::string> pending = uninstall_test::PendingDeletions();
        return std::any_of(pending.begin(), pending.end(),
                           [&](const std::string& name) { return Lower(name) == Lower(fullName); });
    }
    return wininit.find("NUL=" + ShortName(fullName) + "\r\n") != std::string::npos;
}

void SimulateRestart() {
    harness::Program wineboot("C:\\windows\\system32\\wineboot.exe", "-r", "");
    EXPECT_TRUE(wineboot.WaitForExit(kRestartLimit).has_value()) << "wineboot -r did not end";
}

TEST(UninstallRestartTest, EntriesInUseGoAtTheNextRestart) {
    WininitGuard wininitGuard;
    Installation installation(InstallationName("in use"));
    ScriptPlace place(installation, IsNt());
    // An earlier deletion of another program, which must stay scheduled.
    const std::string other = installation.Root() + "\\other.tmp";
    harness::WriteFileBytes(other, "other");
    if (!IsNt()) {
        harness::WriteFileBytes(WininitPath(),
                                "[Before]\r\nk=v\r\n[Rename]\r\nNUL=" + ShortName(other) + "\r\n");
    }
    CopyFileA((harness::FixtureFolder() + "\\riched32.dll").c_str(),
              installation.PathOf("vxaext.dll").c_str(), FALSE);
    HMODULE library = LoadLibraryA(installation.PathOf("vxaext.dll").c_str());
    ASSERT_NE(nullptr, library);
    std::vector<HANDLE> held;
    for (const char* name : {"held.dat", "held2.dat"}) {
        installation.WriteFile(name, name);
        held.push_back(CreateFileA(installation.PathOf(name).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                   nullptr));
        ASSERT_NE(INVALID_HANDLE_VALUE, held.back());
    }
    installation.WriteList({"vxaext.dll", "held.dat", "riched32.loaded", "held2.dat",
                            "Uninstall.lst", "uninstall.exe"});

    Outcome outcome = RunProgram(installation, "/s");
    EXPECT_TRUE(outcome.ended);
    // Once, however many entries stay under their own names.
    ASSERT_EQ(1u, outcome.boxes.size());
    EXPECT_EQ(uninstall_test::MessageText(MSG_RESTART_NEEDED), outcome.boxes[0].text);
    EXPECT_EQ(uninstall_test::MessageText(MSG_UNINSTALL_CAPTION), outcome.boxes[0].caption);

    const std::string spare = installation.PathOf("vxaext.dll.0.tmp");
    EXPECT_FALSE(installation.Exists("vxaext.dll"));
    EXPECT_TRUE(harness::PathExists(spare));
    EXPECT_TRUE(installation.Exists("held.dat"));
    EXPECT_TRUE(installation.Exists("held2.dat"));
    EXPECT_FALSE(installation.Exists("Uninstall.lst"));
    const std::string wininit = harness::ReadFileBytes(WininitPath());
    const std::string scheduled[] = {spare, installation.PathOf("held.dat"),
                                     installation.PathOf("held2.dat")};
    for (const std::string& name : scheduled) {
        EXPECT_TRUE(IsScheduled(name, wininit)) << name << "\n" << wininit;
    }
    if (!IsNt()) {
        EXPECT_EQ(0u, wininit.find("[Before]\r\nk=v\r\n[Rename]\r\n")) << wininit;
        EXPECT_NE(std::string::npos, wininit.find("NUL=" + ShortName(other) + "\r\n")) << wininit;
    } else {
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
    }

    FreeLibrary(library);
    for (HANDLE handle : held) {
        CloseHandle(handle);
    }
    SimulateRestart();
    for (const std::string& name : scheduled) {
        EXPECT_FALSE(harness::PathExists(name)) << name;
    }
    if (!IsNt()) {
        EXPECT_FALSE(harness::PathExists(other));
    }
}

// The restart notice promises that a restart finishes the removal: an entry in
// use that moves out of the way is deleted at the restart under its spare name
// and needs no word.
TEST(UninstallRestartTest, MovableEntryInUseGetsNoNotice) {
    WininitGuard wininitGuard;
    Installation installation(InstallationName("movable"));
    ScriptPlace place(installation, false);
    CopyFileA((harness::FixtureFolder() + "\\riched32.dll").c_str(),
              installation.PathOf("vxaext.dll").c_str(), FALSE);
    HMODULE library = LoadLibraryA(installation.PathOf("vxaext.dll").c_str());
    ASSERT_NE(nullptr, library);
    installation.WriteList({"vxaext.dll", "Uninstall.lst"});

    Outcome outcome = RunProgram(installation, "/s");
    EXPECT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_FALSE(installation.Exists("vxaext.dll"));
    EXPECT_TRUE(IsScheduled(installation.PathOf("vxaext.dll.0.tmp"),
                            harness::ReadFileBytes(WininitPath())));
    FreeLibrary(library);
}

struct UnusableWininitCase {
    const char* name;
    bool folder;        // "wininit.ini" is a folder, which cannot be read
    std::string bytes;  // else the file's bytes
};

// On the 9x family a "wininit.ini" that cannot be read or is too large to edit
// records nothing: an entry in use that stays under its own name is then not
// deleted at the restart either, and the notice would promise what no restart
// keeps.
TEST(UninstallRestartTest, UnrecordedDeletionGetsNoNotice) {
    if (IsNt()) {
        GTEST_SKIP() << "the 9x family records deletions in wininit.ini";
    }
    const UnusableWininitCase cases[] = {
        {"a folder", true, ""},
        {"too large", false, "[Rename]\r\n" + std::string(70000, ';') + "\r\n"},
    };
    for (const UnusableWininitCase& c : cases) {
        SCOPED_TRACE(c.name);
        WininitGuard wininitGuard;
        DeleteFileA(WininitPath().c_str());
        if (c.folder) {
            ASSERT_TRUE(CreateDirectoryA(WininitPath().c_str(), nullptr));
        } else {
            ASSERT_TRUE(harness::WriteFileBytes(WininitPath(), c.bytes));
        }
        Installation installation(InstallationName("unrecorded"));
        ScriptPlace place(installation, false);
        installation.WriteFile("held.dat", "held");
        HANDLE held = CreateFileA(installation.PathOf("held.dat").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        installation.WriteList({"held.dat", "Uninstall.lst"});

        Outcome outcome = RunProgram(installation, "/s");
        EXPECT_TRUE(outcome.ended);
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_TRUE(installation.Exists("held.dat"));
        if (c.folder) {
            EXPECT_TRUE(RemoveDirectoryA(WininitPath().c_str()));
        } else {
            EXPECT_EQ(c.bytes, harness::ReadFileBytes(WininitPath()));
        }
        CloseHandle(held);
    }
}

// The program cannot delete its own file, wherever the list names it; the
// clean-up script does. Such an entry is neither moved nor scheduled.
TEST(UninstallRestartTest, ProgramNameInUseIsPassedOver) {
    Installation installation(InstallationName("program in sub"));
    ScriptPlace place(installation, false);
    installation.MakeFolder("sub");
    CopyFileA(installation.ProgramPath().c_str(), installation.PathOf("sub\\uninstall.exe").c_str(),
              FALSE);
    HMODULE image = LoadLibraryExA(installation.PathOf("sub\\uninstall.exe").c_str(), nullptr,
                                   DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, image);
    installation.WriteList({"sub\\uninstall.exe", "sub"});

    Outcome outcome = RunProgram(installation, "/s");
    EXPECT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_TRUE(installation.Exists("sub\\uninstall.exe"));
    EXPECT_FALSE(installation.Exists("sub\\uninstall.exe.0.tmp"));
    EXPECT_FALSE(IsScheduled(installation.PathOf("sub\\uninstall.exe"),
                             harness::ReadFileBytes(WininitPath())));
    FreeLibrary(image);
}

}  // namespace
