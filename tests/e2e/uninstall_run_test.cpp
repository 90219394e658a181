// The uninstall run end to end: the program removes a laid-out installation as
// its list says, and its clean-up script removes the program and the folder.
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "lang/messages.h"
#include "registry/registry.h"

namespace {

using harness::Installation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

std::string InstallationName(const std::string& what) {
    return "uninstall " + what + " " + harness::FamilyName(harness::CurrentFamily());
}

bool IsNt() {
    return harness::CurrentFamily() == harness::Family::Nt;
}

// Wine's "start" takes the first quoted word for a window title, as the NT
// family's does, where the 9x family's starts that program; the script's first
// line on the 9x family then never returns under Wine. So the script is started
// on the NT family only, and its 9x bytes are checked instead.
bool ScriptRunsHere() {
    return IsNt();
}

void ExpectNoBoxes(const Outcome& outcome) {
    EXPECT_TRUE(outcome.ended);
    for (const uninstall_test::ShownBox& box : outcome.boxes) {
        ADD_FAILURE() << "a message was shown: " << box.text;
    }
}

// What the program must not touch when it stops early.
struct Registration {
    Registration() : guard(HKEY_CURRENT_USER, "Software\\Vexlor") {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vexlor", 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr);
        const char marker[] = "kept";
        RegSetValueExA(key, "TestMarker", 0, REG_SZ, reinterpret_cast<const BYTE*>(marker),
                       sizeof(marker));
        RegCloseKey(key);
        before = harness::DumpKey(HKEY_CURRENT_USER, "Software\\Vexlor");
    }
    bool Unchanged() const {
        return harness::DumpKey(HKEY_CURRENT_USER, "Software\\Vexlor") == before;
    }

    harness::KeyGuard guard;
    std::string before;
};

TEST(UninstallRunTest, ListedEntriesGoAndTheRestStays) {
    Installation installation(InstallationName("list"));
    ScriptPlace place(installation, ScriptRunsHere());
    installation.WriteStubVexlor();
    installation.MakeFolder("Docs\\Deep");
    installation.WriteFile("Docs\\readme.txt", "r");
    installation.WriteFile("Docs\\Deep\\deep.txt", "d");
    installation.WriteFile("readonly.txt", "r");
    installation.WriteFile("hidden.txt", "h");
    installation.WriteFile("trailing.txt", "t");
    installation.WriteFile(" leading.txt", "l");
    installation.WriteFile("leading.txt", "not listed");
    installation.WriteFile("vexlor.gid", "help index");
    installation.WriteFile("vexlor.fts", "help index");
    SetFileAttributesA(installation.PathOf("readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(installation.PathOf("hidden.txt").c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(installation.PathOf("Docs\\Deep").c_str(), FILE_ATTRIBUTE_READONLY);
    // Folders before their contents, a line with trailing blanks and a tab, one
    // with a leading blank, one whose entry is gone already, an empty line, and
    // a last line without a line end.
    installation.WriteFile("Uninstall.lst",
                           "Docs\r\nDocs\\Deep\r\nDocs\\Deep\\deep.txt\r\nDocs\\readme.txt\n"
                           "readonly.txt\r\nhidden.txt\r\ntrailing.txt  \t\r\n leading.txt\r\n"
                           "gone.txt\r\n\r\nVexlor.exe\r\nUninstall.lst\r\nuninstall.exe");

    ExpectNoBoxes(RunProgram(installation, "/s"));
    const char* gone[] = {"Docs",          "readonly.txt", "hidden.txt",
                          "trailing.txt",  " leading.txt", "Vexlor.exe",
                          "Uninstall.lst", "vexlor.gid",   "vexlor.fts"};
    for (const char* name : gone) {
        EXPECT_FALSE(installation.Exists(name)) << name;
    }
    EXPECT_TRUE(installation.Exists("leading.txt"));
    if (!ScriptRunsHere()) {
        return;
    }
    // The script removes the program file; the folder stays with what was not listed.
    EXPECT_TRUE(uninstall_test::WaitForScript(place));
    EXPECT_FALSE(installation.Exists("uninstall.exe"));
    EXPECT_TRUE(installation.Exists(""));
}

struct ListOrderCase {
    const char* name;
    std::vector<std::string> folders;  // made first, in this order
    std::vector<std::string> files;
    std::vector<std::string> list;
    std::vector<std::string> staying;  // of the folders and files above
};

// A folder listed "depth" levels deep, each level before its contents, with a
// file at the bottom.
ListOrderCase DeepCase(int depth) {
    ListOrderCase deep = {"nested deeper than a pass keeps open", {}, {}, {}, {}};
    std::string path;
    for (int level = 0; level < depth; ++level) {
        path += (path.empty() ? "" : "\\") + std::string("d");
        deep.folders.push_back(path);
        deep.list.push_back(path);
    }
    deep.files.push_back(path + "\\f.txt");
    deep.list.push_back(path + "\\f.txt");
    return deep;
}

// Whatever the order of the list, the same entries go, and a folder that keeps
// an entry of its own stays without holding up the rest.
TEST(UninstallRunTest, EveryListOrderEndsAlike) {
    const ListOrderCase cases[] = {
        DeepCase(70),
        {"folders after their contents",
         {"Docs", "Docs\\Sub"},
         {"Docs\\a.txt", "Docs\\Sub\\b.txt"},
         {"Docs\\Sub\\b.txt", "Docs\\a.txt", "Docs\\Sub", "Docs"},
         {}},
        {"a folder's contents far from it",
         {"Docs", "Docs\\Sub"},
         {"Docs\\a.txt", "Docs\\Sub\\b.txt", "x.txt"},
         {"Docs\\Sub", "x.txt", "Docs", "Docs\\a.txt", "Docs\\Sub\\b.txt"},
         {}},
        {"a folder that keeps an unlisted file",
         {"Keep", "Keep\\Sub"},
         {"Keep\\listed.txt", "Keep\\Sub\\mine.txt", "other.txt"},
         {"Keep", "Keep\\Sub", "Keep\\listed.txt", "other.txt"},
         {"Keep", "Keep\\Sub", "Keep\\Sub\\mine.txt"}},
        {"entries named twice and spelt otherwise",
         {"Docs"},
         {"Docs\\a.txt"},
         {"Docs", "Docs\\a.txt", "DOCS\\.\\A.TXT", "Docs\\", "docs"},
         {}},
        {"a file listed as if it held entries", {}, {"f.txt"}, {"f.txt", "f.txt\\g.txt"}, {}},
    };
    for (const ListOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("order"));
        ScriptPlace place(installation, false);
        for (const std::string& folder : c.folders) {
            ASSERT_TRUE(installation.MakeFolder(folder)) << folder;
        }
        for (const std::string& file : c.files) {
            ASSERT_TRUE(installation.WriteFile(file, "x")) << file;
        }
        installation.WriteList(c.list);

        ExpectNoBoxes(RunProgram(installation, "/s"));
        for (const std::vector<std::string>* names : {&c.folders, &c.files}) {
            for (const std::string& name : *names) {
                bool stays = std::find(c.staying.begin(), c.staying.end(), name) != c.staying.end();
                EXPECT_EQ(stays, installation.Exists(name)) << name;
            }
        }
        EXPECT_FALSE(installation.Exists("Uninstall.lst"));
    }
}

struct SelfDeletionCase {
    const char* name;
    const char* arguments;
    bool delayedExpansion = false;  // the user's registry turns it on for the interpreter
};

TEST(UninstallRunTest, ScriptRemovesProgramFolderAndItself) {
    if (!ScriptRunsHere()) {
        GTEST_SKIP() << "the script's 9x form does not run under Wine";
    }
    const SelfDeletionCase cases[] = {
        {"silent", "/s"},
        {"confirmed", ""},
        {"50% in the folder name", "/s"},
        // Delayed expansion would take the "!" out of every path of the script.
        {"Wow! in the folder name, delayed expansion on", "/s", true},
    };
    for (const SelfDeletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName(c.name));
        ScriptPlace place(installation, true);
        if (c.delayedExpansion) {
            place.TurnOnDelayedExpansion();
        }
        installation.WriteStubVexlor();
        installation.WriteList({"Vexlor.exe", "uninstall.exe", "Uninstall.lst"});
        Outcome outcome = RunProgram(installation, c.arguments);
        EXPECT_TRUE(outcome.ended);
        // The confirmation and the word on the outcome, when confirmed.
        EXPECT_EQ(c.arguments[0] == '\0' ? 2u : 0u, outcome.boxes.size());
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
        EXPECT_FALSE(installation.Exists("uninstall.exe"));
        EXPECT_FALSE(installation.Exists(""));
    }
}

TEST(UninstallRunTest, ScriptBytes) {
    Installation installation(InstallationName("script"));
    ScriptPlace place(installation, false);
    installation.WriteList({"Vexlor.exe"});
    ExpectNoBoxes(RunProgram(installation, "/s"));

    const std::string expected = uninstall_test::ExpectedScript(
        installation.ProgramPath(), installation.PathOf("Uninstall.lst"), installation.Folder(),
        place.ScriptPath());
    EXPECT_EQ(expected, harness::ReadFileBytes(place.ScriptPath()));
    // Not started: the program file stays.
    EXPECT_TRUE(installation.Exists("uninstall.exe"));
    DeleteFileA(place.ScriptPath().c_str());
}

struct UsersSideCase {
    const char* name;
    const char* version;   // Wine's name of the system the program sees; null: the family's
    const char* switches;  // of the system folder's interpreter on the NT family
};

// The user's own programs can set TEMP, TMP and COMSPEC for the elevated
// program (through HKCU\\Environment), and the interpreter's AutoRun commands
// and delayed expansion (in HKCU\\Software\\Microsoft\\Command Processor): the NT
// family's program takes none of them, but the system folder's interpreter,
// told to leave out AutoRun (/D) and to keep delayed expansion off (/V:OFF)
// where it knows them (from NT 5.0 on), and a folder of its own in the Windows
// folder's Temp. The 9x family, which has no users or rights, keeps both.
TEST(UninstallRunTest, ScriptTakesNothingFromTheUsersSide) {
    // Wine shows a 64-bit program no system older than XP.
    const bool bits32 = sizeof(void*) == 4;
    const UsersSideCase ntCases[] = {
        {"this system", nullptr, "/D /V:OFF /C"},
        {"Windows 2000", bits32 ? "win2k" : nullptr, "/D /V:OFF /C"},
        {"NT 4.0", bits32 ? "nt40" : nullptr, bits32 ? "/c" : "/D /V:OFF /C"},
    };
    const UsersSideCase win9xCases[] = {{"this system", nullptr, nullptr}};
    for (const UsersSideCase& c :
         IsNt() ? std::vector<UsersSideCase>(std::begin(ntCases), std::end(ntCases))
                : std::vector<UsersSideCase>(std::begin(win9xCases), std::end(win9xCases))) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("users side"));
        if (c.version != nullptr) {
            harness::SetProgramVersion("uninstall.exe", c.version);
        }
        ScriptPlace place(installation, false);
        const std::string planted = installation.Root() + "\\planted\\cmd.exe";
        ASSERT_TRUE(harness::MakeFolders(installation.Root() + "\\planted"));
        ASSERT_TRUE(CopyFileA((harness::FixtureFolder() + "\\recording_interpreter.exe").c_str(),
                              planted.c_str(), FALSE));
        SetEnvironmentVariableA("COMSPEC", planted.c_str());
        installation.WriteList({"Vexlor.exe"});
        ExpectNoBoxes(RunProgram(installation, "/s"));

        const std::vector<std::string> starts = place.RecordedStarts(1);
        ASSERT_EQ(1u, starts.size());
        const std::string start = starts[0].substr(0, starts[0].find('\t'));
        char system[MAX_PATH];
        ASSERT_NE(0u, GetSystemDirectoryA(system, sizeof(system)));
        const std::string script = IsNt() ? uninstall_test::RecordedScript(starts[0])
                                          : place.TempFolder() + "\\Uninstall_Vxa.Bat";
        if (IsNt()) {
            EXPECT_TRUE(uninstall_test::IsScriptFolder(uninstall_test::FolderOf(script))) << script;
            EXPECT_EQ("Uninstall_Vxa.Bat", script.substr(script.rfind('\\') + 1));
        }
        const std::string expected = IsNt() ? "\"" + std::string(system) + "\\cmd.exe\" " +
                                                  c.switches + " \"" + script + "\""
                                            : "\"" + planted + "\" /c \"" + script + "\"";
        EXPECT_EQ(expected, start);
        EXPECT_TRUE(harness::PathExists(script));
        EXPECT_EQ(IsNt(), harness::SnapshotTree(place.TempFolder()).empty())
            << harness::SnapshotTree(place.TempFolder());
    }
}

// The NT family's script lies in a new folder for each run, which the program
// itself creates under a random name. The names that an earlier program took
// from the process number, which a user's program could make in advance, hold
// up nothing, and nothing is written into them.
TEST(UninstallRunTest, ScriptFolderIsNewEachRun) {
    if (!IsNt()) {
        GTEST_SKIP() << "the 9x family writes its script into the temp folder";
    }
    std::vector<std::string> folders;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Installation installation(InstallationName("new folder"));
        ScriptPlace place(installation, false);
        installation.WriteList({"Vexlor.exe", "uninstall.exe", "Uninstall.lst"});
        uninstall_test::PlantedScriptFolders planted;
        harness::Program::Options options;
        options.beforeRun = [&](DWORD id) {
            planted.Plant(id, uninstall_test::kPredictableScriptFolders);
        };
        Outcome outcome =
            RunProgram(installation.ProgramPath(), "/s", IDYES, installation.Root(), options);
        ExpectNoBoxes(outcome);
        EXPECT_EQ(0u, outcome.exitCode);
        EXPECT_FALSE(installation.Exists("Uninstall.lst"));
        const std::string script = place.ScriptPath();
        const std::string folder = uninstall_test::FolderOf(script);
        EXPECT_TRUE(uninstall_test::IsScriptFolder(folder)) << script;
        EXPECT_TRUE(harness::PathExists(script));
        EXPECT_TRUE(planted.Untouched());
        folders.push_back(folder);
    }
    EXPECT_NE(folders[0], folders[1]);
}

TEST(UninstallRunTest, MissingListChangesNothing) {
    Registration registration;
    Installation installation(InstallationName("no list"));
    ScriptPlace place(installation, true);
    installation.WriteStubVexlor();
    const std::string before = harness::SnapshotTree(installation.Root());

    Outcome outcome = RunProgram(installation, "/s");
    EXPECT_TRUE(outcome.ended);
    ASSERT_EQ(1u, outcome.boxes.size());
    EXPECT_EQ(uninstall_test::MissingListText(), outcome.boxes[0].text);
    EXPECT_EQ(uninstall_test::MessageText(MSG_UNINSTALL_CAPTION), outcome.boxes[0].caption);
    EXPECT_EQ(before, harness::SnapshotTree(installation.Root()));
    EXPECT_TRUE(registration.Unchanged());
}

TEST(UninstallRunTest, DeclinedConfirmationChangesNothing) {
    Registration registration;
    Installation installation(InstallationName("declined"));
    ScriptPlace place(installation, true);
    installation.WriteStubVexlor();
    installation.WriteList({"Vexlor.exe", "uninstall.exe"});
    const std::string before = harness::SnapshotTree(installation.Root());

    Outcome outcome = RunProgram(installation, "", IDNO);
    EXPECT_TRUE(outcome.ended);
    ASSERT_EQ(1u, outcome.boxes.size());
    EXPECT_EQ(uninstall_test::MessageText(MSG_CONFIRM_UNINSTALL), outcome.boxes[0].text);
    EXPECT_EQ(uninstall_test::MessageText(MSG_UNINSTALL_CAPTION), outcome.boxes[0].caption);
    EXPECT_EQ(before, harness::SnapshotTree(installation.Root()));
    EXPECT_TRUE(registration.Unchanged());
}

// Whatever the list says, nothing outside the installation folder is deleted,
// moved or scheduled, not even a file there that is in use.
TEST(UninstallRunTest, EntriesOutsideTheFolderAreLeftAlone) {
    Installation installation(InstallationName("outside"));
    ScriptPlace place(installation, false);
    const std::string victims = installation.Root() + "\\victims";
    harness::MakeFolders(victims + "\\empty");
    const char* files[] = {"up.txt",     "absolute.txt", "rooted.txt", "unc.txt",
                           "device.txt", "held.txt",     "Vexlor.txt"};
    for (const char* name : files) {
        harness::WriteFileBytes(victims + "\\" + name, name);
    }
    HANDLE held = CreateFileA((victims + "\\held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    installation.MakeFolder("Docs");
    installation.WriteFile("inside.txt", "i");
    const std::string rooted = victims.substr(2);  // without the drive
    installation.WriteList({
        "..\\..\\victims\\up.txt",
        "Docs\\..\\..\\..\\victims\\held.txt",
        victims + "\\absolute.txt",
        rooted + "\\rooted.txt",
        "\\\\?\\" + victims + "\\unc.txt",
        "\\\\.\\" + victims + "\\device.txt",
        "..\\..\\victims\\empty",
        "..\\Vexlor.txt\\..\\..\\victims\\Vexlor.txt",
        ".",
        "Docs\\..",
        "..",
        "inside.txt",
        "Docs",
    });
    const std::string before = harness::SnapshotTree(victims);

    ExpectNoBoxes(RunProgram(installation, "/s"));
    EXPECT_EQ(before, harness::SnapshotTree(victims));
    EXPECT_FALSE(installation.Exists("inside.txt"));
    EXPECT_FALSE(installation.Exists("Docs"));
    for (const std::string& pending : uninstall_test::PendingDeletions()) {
        EXPECT_EQ(std::string::npos, pending.find("victims")) << pending;
    }
    CloseHandle(held);
}

}  // namespace
