// The setup and the uninstall cut off after any one of their changes, as a
// power cut would, and then run again: nothing of other programs or of the
// user is lost, and the second run ends where a run that was never cut ends.
// The program's test build ends itself right after the change that
// VEXLOR_STOP_AFTER names; each case compares every key, value, file and
// pending operation that the runs may touch, to the byte (shortcuts without
// the times they record). VEXLOR_STOP_POINTS chooses the stop points
// (e2e/change_log.h); each test prints its figures in lines "stop points | ".
#include "e2e/change_log.h"
#include "e2e/machine_state.h"
#include "e2e/touched_keys.h"
#include "e2e/uninstall_support.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "lang/messages.h"
#include "setup/setup_options.h"
#include "stop_points/stop_point.h"

namespace {

using harness::Installation;
using uninstall_test::Differences;
using uninstall_test::MachineState;
using uninstall_test::Outcome;
using uninstall_test::Places;
using uninstall_test::ScriptPlace;
using uninstall_test::Selection;

const DWORD kRunLimit = 60000;
const size_t kShownDifferences = 40;
const DWORD kSetupExitCode = 0;
const char kTestsRoot[] = "C:\\vexlor tests";

bool IsNt() {
    return harness::CurrentFamily() == harness::Family::Nt;
}

std::string FamilyName() {
    return harness::FamilyName(harness::CurrentFamily());
}

// ---- the starting machine ------------------------------------------------------

SetupOptions EveryChoice() {
    SetupOptions options = {};
    for (int flag = 0; flag < kOptionCount; ++flag) {
        options.Flags[flag] = flag < kArchiveTypeCount || flag >= kDesktopShortcutFlag;
    }
    return options;
}

// Half the archive types (VXA and CAB among those off, ZIP and 7-Zip among
// those on), and Explorer integration, the Start-menu shortcut and the program
// group off: the setup removes the group, which holds the user's file, and on
// the NT family an earlier version's Start-menu shortcut and group shortcut.
SetupOptions MixedChoices() {
    const unsigned char types[kArchiveTypeCount] = {0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0};
    SetupOptions options = {};
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        options.Flags[row] = types[row];
    }
    options.Flags[kDesktopShortcutFlag] = 1;
    options.Flags[kCascadedMenuFlag] = 1;
    return options;
}

// Vexlor's handler keys under the system classes, which an earlier run may have left.
const char* const kHandlerKeys[] = {
    "*\\shellex\\ContextMenuHandlers\\Vexlor",
    "Folder\\shellex\\ContextMenuHandlers\\Vexlor",
    "Folder\\shellex\\DragDropHandlers\\Vexlor",
    "Drive\\shellex\\DragDropHandlers\\Vexlor",
    "Directory\\shellex\\ContextMenuHandlers\\Vexlor",
    "Directory\\shellex\\DragDropHandlers\\Vexlor",
};

// Vexlor's approval of its shell extension: a value in a key of the system's.
const char kApprovedKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";
const char kShellExtensionClass[] = "{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}";

void DeleteValue(HKEY root, const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}

// The installed files as the list names them, the folder "Formats" before
// what it holds.
const char* const kListedFiles[] = {
    "Formats",     "Vexlor.exe",       "vxaext.dll", "vxalng.dll", "Vexlor.hlp",    "Vxa.txt",
    "license.txt", "Formats\\tar.fmt", "vxanew.dat", "zipnew.dat", "Uninstall.lst", "uninstall.exe",
};
const char kUserFile[] = "my settings.ini";
const char kUserGroupFile[] = "my notes.txt";

// Sets the test build's variables for the runs started while it lives.
class StopAfter {
  public:
    StopAfter(long stopAfter, const std::string& tallyPath) {
        if (stopAfter > 0) {
            SetEnvironmentVariableA(kStopAfterVariable, std::to_string(stopAfter).c_str());
        }
        if (!tallyPath.empty()) {
            DeleteFileA(tallyPath.c_str());
            SetEnvironmentVariableA(kChangeTallyVariable, tallyPath.c_str());
        }
    }
    ~StopAfter() {
        SetEnvironmentVariableA(kStopAfterVariable, nullptr);
        SetEnvironmentVariableA(kChangeTallyVariable, nullptr);
    }
    StopAfter(const StopAfter&) = delete;
    StopAfter& operator=(const StopAfter&) = delete;
};

// A test installation of the program's test build on a machine where other
// programs own some of Vexlor's extensions and have operations pending at the
// next restart, and the user keeps files of their own in the program group and
// in the installation folder; on the NT family an earlier version's shortcuts
// and group are in the user's own folders. Everything the runs may change is
// put back as it was when the machine goes.
class StopPointMachine {
  public:
    explicit StopPointMachine(const std::string& name)
        : installation_("stop points " + name + " " + FamilyName()),
          places_(uninstall_test::ChangedPlaces(installation_)),
          original_(MachineState::Capture(places_)),
          logFolder_(std::string(kTestsRoot) + "\\stop point logs " + FamilyName()) {
        // The program adds to a log that exists: a test cut off before its end
        // leaves logs that would double the changes counted from them.
        harness::RemoveTree(logFolder_);
        harness::MakeFolders(logFolder_);
    }
    ~StopPointMachine() {
        original_.Restore();
        harness::RemoveTree(logFolder_);
    }
    StopPointMachine(const StopPointMachine&) = delete;
    StopPointMachine& operator=(const StopPointMachine&) = delete;

    const Installation& installation() const { return installation_; }
    const Places& places() const { return places_; }
    const std::vector<std::string>& earlierVersion() const { return earlierVersion_; }

    // The setup's choices are read from the settings key, as the silent setup reads them.
    void Prepare(const SetupOptions& options) {
        ClearVexlor();
        for (const char* key : uninstall_test::kOtherProgramsKeys) {
            harness::DeleteKeyTree(HKEY_CLASSES_ROOT, key);
        }
        uninstall_test::GiveKeysToOtherPrograms();
        uninstall_test::GiveHandlersToOtherPrograms();
        LayOutInstallation();
        MakeUserGroup();
        if (IsNt()) {
            earlierVersion_ = uninstall_test::LayOutEarlierVersion();
        }
        ScheduleOtherProgramsOperations();
        SaveSetupOptions(options);
    }

    MachineState Capture() const { return MachineState::Capture(places_); }

    // A silent setup cut off after stopAfter changes, or whole for 0; its exit code.
    DWORD Setup(long stopAfter, const std::string& tallyPath = "", const char* log = nullptr) {
        StopAfter variables(stopAfter, tallyPath);
        harness::Program setup(installation_.ProgramPath(), "/setup /s" + LogSwitch(log),
                               installation_.Folder());
        std::optional<DWORD> code = setup.WaitForExit(kRunLimit);
        EXPECT_TRUE(code.has_value()) << "the setup did not end";
        return code.value_or(0);
    }

    // A silent uninstall cut off after stopAfter changes, or whole for 0.
    Outcome Uninstall(long stopAfter, const std::string& tallyPath = "",
                      const char* log = nullptr) {
        StopAfter variables(stopAfter, tallyPath);
        // The clean-up script is written but not started: it would race the next run.
        ScriptPlace place(installation_, false);
        Outcome outcome = uninstall_test::RunProgram(installation_, "/s" + LogSwitch(log));
        EXPECT_TRUE(outcome.ended) << "the uninstall did not end";
        return outcome;
    }

    // The family's own restart: the deletions and renames pending are carried out.
    void Restart() {
        harness::Program wineboot("C:\\windows\\system32\\wineboot.exe", "-r", "");
        EXPECT_TRUE(wineboot.WaitForExit(kRunLimit).has_value()) << "wineboot -r did not end";
    }

    std::string LogPath(const char* name) const { return logFolder_ + "\\" + name + ".log"; }

  private:
    std::string LogSwitch(const char* log) const {
        return log != nullptr ? " /log=\"" + LogPath(log) + "\"" : "";
    }

    void ClearVexlor() {
        for (const uninstall_test::KeyName& key : uninstall_test::TouchedKeys()) {
            bool systemClass = key.path.find("Approved") != std::string::npos;
            for (const char* owner : uninstall_test::kHandlerOwners) {
                systemClass = systemClass || key.path == owner;
            }
            if (!systemClass) {
                harness::DeleteKeyTree(key.root, key.path.c_str());
            }
        }
        for (const char* key : kHandlerKeys) {
            harness::DeleteKeyTree(HKEY_CLASSES_ROOT, key);
        }
        DeleteValue(HKEY_LOCAL_MACHINE, kApprovedKey, kShellExtensionClass);
        uninstall_test::WritePendingValue(uninstall_test::PendingValue());
        DeleteFileA(uninstall_test::WininitPath().c_str());
        // Groups and shortcuts that other tests left behind: the runs would
        // remove them, which is no change of theirs to compare.
        for (const std::string& path : uninstall_test::ShellPlaces()) {
            harness::RemoveTree(path);
        }
    }

    void LayOutInstallation() {
        const std::string build = harness::BuildFolder();
        EXPECT_TRUE(CopyFileA((build + "\\uninstall_stoppable.exe").c_str(),
                              installation_.ProgramPath().c_str(), FALSE));
        installation_.WriteStubVexlor();
        // A program file, which can be loaded as Explorer loads the shell extension.
        CopyFileA((harness::FixtureFolder() + "\\Vexlor.exe").c_str(),
                  installation_.PathOf("vxaext.dll").c_str(), FALSE);
        CopyFileA((build + "\\english\\vxalng.dll").c_str(),
                  installation_.PathOf("vxalng.dll").c_str(), FALSE);
        installation_.MakeFolder("Formats");
        for (const char* name : {"Vexlor.hlp", "Vxa.txt", "license.txt", "Formats\\tar.fmt"}) {
            installation_.WriteFile(name, std::string("the file ") + name);
        }
        installation_.WriteFile(kUserFile, "the user's own");
        installation_.WriteList(
            std::vector<std::string>(std::begin(kListedFiles), std::end(kListedFiles)));
    }

    void MakeUserGroup() {
        const std::string group = uninstall_test::SetupGroup();
        harness::RemoveTree(group);
        harness::MakeFolders(group);
        harness::WriteFileBytes(group + "\\" + kUserGroupFile, "the user's own");
    }

    // Another program's deletion and replacement at the next restart.
    void ScheduleOtherProgramsOperations() {
        const std::string other = installation_.Root() + "\\other";
        harness::MakeFolders(other);
        const std::string old = other + "\\old.tmp";
        const std::string current = other + "\\current.dll";
        const std::string next = other + "\\next.dll";
        harness::WriteFileBytes(old, "old");
        harness::WriteFileBytes(current, "current");
        harness::WriteFileBytes(next, "next");
        if (IsNt()) {
            EXPECT_TRUE(MoveFileExA(old.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
            EXPECT_TRUE(MoveFileExA(next.c_str(), current.c_str(),
                                    MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
            return;
        }
        using uninstall_test::ShortName;
        harness::WriteFileBytes(uninstall_test::WininitPath(),
                                "[Other]\r\nkept=yes\r\n[Rename]\r\nNUL=" + ShortName(old) +
                                    "\r\n" + ShortName(current) + "=" + ShortName(next) + "\r\n");
    }

    Installation installation_;
    Places places_;
    MachineState original_;
    std::string logFolder_;
    std::vector<std::string> earlierVersion_;
};

// Programs that hold installed files from before the uninstall until the
// restart, as Explorer holds the shell extension and a viewer its help file:
// the extension can be renamed but not deleted, the help file neither.
class FilesInUse {
  public:
    explicit FilesInUse(const Installation& installation) {
        library_ = LoadLibraryExA(installation.PathOf("vxaext.dll").c_str(), nullptr,
                                  DONT_RESOLVE_DLL_REFERENCES);
        EXPECT_NE(nullptr, library_) << "vxaext.dll cannot be loaded";
        help_ = CreateFileA(installation.PathOf("Vexlor.hlp").c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, help_) << "Vexlor.hlp cannot be opened";
    }
    ~FilesInUse() {
        if (library_ != nullptr) {
            FreeLibrary(library_);
        }
        if (help_ != INVALID_HANDLE_VALUE) {
            CloseHandle(help_);
        }
    }
    FilesInUse(const FilesInUse&) = delete;
    FilesInUse& operator=(const FilesInUse&) = delete;

  private:
    HMODULE library_ = nullptr;
    HANDLE help_ = INVALID_HANDLE_VALUE;
};

// ---- uncut runs ----------------------------------------------------------------

// One uncut run: its end state and its changes, counted and logged.
struct Reference {
    MachineState state;
    std::vector<std::string> lines;
    long total = 0;
    std::vector<std::string> changes;
};

// The number the test build wrote for an uncut run.
long ReadTally(const std::string& path) {
    long total = atol(harness::ReadFileBytes(path).c_str());
    EXPECT_GT(total, 0) << "no count of changes in " << path;
    return total;
}

// The comparisons look at every place that the run changed, and its log names
// each change that the test build counted.
void ExpectChangesInPlaces(const Reference& reference, const StopPointMachine& machine) {
    EXPECT_EQ(static_cast<size_t>(reference.total), reference.changes.size())
        << "the log names another number of changes";
    for (const std::string& change : reference.changes) {
        const std::vector<std::string> names = uninstall_test::NamesOf(change);
        EXPECT_FALSE(names.empty()) << change;
        for (const std::string& name : names) {
            EXPECT_TRUE(
                uninstall_test::IsInPlaces(name, machine.places(), machine.installation().Folder()))
                << "a change outside the compared places: " << change;
        }
    }
}

Reference Finish(const StopPointMachine& machine, const char* name, const std::string& tally) {
    Reference reference = {machine.Capture(),
                           {},
                           ReadTally(tally),
                           uninstall_test::ChangeLines(machine.LogPath(name))};
    reference.lines = reference.state.Describe();
    ExpectChangesInPlaces(reference, machine);
    return reference;
}

Reference UncutSetup(StopPointMachine& machine) {
    const char kName[] = "setup";
    const std::string tally = machine.LogPath(kName) + ".tally";
    EXPECT_EQ(kSetupExitCode, machine.Setup(0, tally, kName));
    return Finish(machine, kName, tally);
}

Reference UncutUninstall(StopPointMachine& machine, Outcome* outcome) {
    const char kName[] = "uninstall";
    const std::string tally = machine.LogPath(kName) + ".tally";
    *outcome = machine.Uninstall(0, tally, kName);
    return Finish(machine, kName, tally);
}

// The uncut setup and uninstall give back everything of the other programs and
// of the user as it was before the setup: only Vexlor's settings key, which held
// the choices, the installed files, an earlier version's files and the clean-up
// script's folder differ.
void ExpectNothingOfOthersLost(const MachineState& before, const MachineState& after,
                               const StopPointMachine& machine) {
    const Installation& installation = machine.installation();
    const std::string settings = "HKCU\\Software\\Vexlor";
    const std::string scripts = installation.Root() + "\\temp";
    for (const std::string& difference : Differences(before.Describe(), after.Describe())) {
        const bool added = difference[0] == '+';
        std::string place = difference.substr(2, difference.find('\t') - 2);
        if (place.back() == '\\') {
            place.pop_back();
        }
        bool allowed = uninstall_test::IsUnder(place, settings) ||
                       (added && uninstall_test::IsUnder(place, scripts));
        for (const char* name : kListedFiles) {
            allowed = allowed || (!added && std::string(name) != "uninstall.exe" &&
                                  uninstall_test::IsUnder(place, installation.PathOf(name)));
        }
        // Gone: its line, and in its place one that says so.
        const bool gone = !added || difference.compare(difference.size() - 5, 5, "\tnone") == 0;
        for (const std::string& file : machine.earlierVersion()) {
            allowed = allowed || (gone && place == file);
        }
        EXPECT_TRUE(allowed) << "the uncut setup and uninstall changed " << difference;
    }
}

// ---- comparisons and figures ---------------------------------------------------

// How many stop points of one scenario ended exactly as required.
struct Figures {
    std::string scenario;
    long total = 0;
    std::string selection;
    size_t tried = 0;
    size_t exact = 0;

    void Count(bool same) {
        ++tried;
        exact += same ? 1 : 0;
    }
    void Print() const {
        printf("stop points | %s | %s | T=%ld | tried %zu (%s) | exact %zu\n", FamilyName().c_str(),
               scenario.c_str(), total, tried, selection.c_str(), exact);
        fflush(stdout);
    }
};

void ReportDifferences(const std::vector<std::string>& differences, const std::string& scenario,
                       long stopAfter, const Reference& cut) {
    std::string shown;
    for (size_t i = 0; i < differences.size() && i < kShownDifferences; ++i) {
        shown += differences[i] + "\n";
    }
    const std::string change =
        stopAfter >= 1 && static_cast<size_t>(stopAfter) <= cut.changes.size()
            ? cut.changes[stopAfter - 1]
            : "?";
    ADD_FAILURE() << scenario << ", stopped after change " << stopAfter << " (" << change
                  << "): " << differences.size() << " differences\n"
                  << shown;
}

// Compares the machine's state with the expected one, line by line.
bool ExpectSameState(const std::vector<std::string>& expected, const MachineState& actual,
                     const std::string& scenario, long stopAfter, const Reference& cut) {
    const std::vector<std::string> differences = Differences(expected, actual.Describe());
    if (!differences.empty()) {
        ReportDifferences(differences, scenario, stopAfter, cut);
    }
    return differences.empty();
}

std::vector<std::string> BoxTexts(const Outcome& outcome) {
    std::vector<std::string> texts;
    for (const uninstall_test::ShownBox& box : outcome.boxes) {
        texts.push_back(box.caption + ": " + box.text);
    }
    return texts;
}

// What the user sees of a run: its message boxes and its exit code.
bool ExpectSameOutcome(const Outcome& expected, const Outcome& actual, const std::string& scenario,
                       long stopAfter, const Reference& cut) {
    std::vector<std::string> differences = Differences(BoxTexts(expected), BoxTexts(actual));
    if (expected.exitCode != actual.exitCode) {
        differences.push_back("exit code " + std::to_string(actual.exitCode) + " instead of " +
                              std::to_string(expected.exitCode));
    }
    if (!differences.empty()) {
        ReportDifferences(differences, scenario + " (what the user sees)", stopAfter, cut);
    }
    return differences.empty();
}

// ---- the scenarios -------------------------------------------------------------

// Setup cut at each stop point, then: the uninstall; the setup again; the setup
// again and the uninstall. One cut setup serves all three.
void RunSetupScenarios(const char* name, const SetupOptions& options) {
    StopPointMachine machine(name);
    machine.Prepare(options);
    const MachineState before = machine.Capture();
    const Reference setup = UncutSetup(machine);
    Outcome uncut;
    const Reference uninstall = UncutUninstall(machine, &uncut);
    ExpectNothingOfOthersLost(before, uninstall.state, machine);

    const Selection selection = uninstall_test::SelectStopPoints(setup.changes, machine.places());
    const std::string cut = std::string("setup with ") + name + " cut";
    Figures thenUninstall{cut + ", uninstall", setup.total, selection.name};
    Figures thenSetup{cut + ", setup again", setup.total, selection.name};
    Figures thenBoth{cut + ", setup again, uninstall", setup.total, selection.name};
    for (long stopAfter : selection.points) {
        before.Restore();
        EXPECT_EQ(kStoppedExitCode, machine.Setup(stopAfter)) << "stop after " << stopAfter;
        const MachineState stopped = machine.Capture();

        machine.Uninstall(0);
        thenUninstall.Count(ExpectSameState(uninstall.lines, machine.Capture(),
                                            thenUninstall.scenario, stopAfter, setup));
        stopped.Restore();
        EXPECT_EQ(kSetupExitCode, machine.Setup(0));
        thenSetup.Count(
            ExpectSameState(setup.lines, machine.Capture(), thenSetup.scenario, stopAfter, setup));
        machine.Uninstall(0);
        thenBoth.Count(ExpectSameState(uninstall.lines, machine.Capture(), thenBoth.scenario,
                                       stopAfter, setup));
    }
    for (const Figures* figures : {&thenUninstall, &thenSetup, &thenBoth}) {
        figures->Print();
    }
}

bool IsVolumeRecord(const std::string& record) {
    return record.size() == 4 && record.compare(0, 2, ".v") == 0 &&
           isdigit(static_cast<unsigned char>(record[2])) &&
           isdigit(static_cast<unsigned char>(record[3]));
}

// Turns the records into those of a setup that kept only the four values of
// each extension and no record of the volumes.
void MakeRecordsOlder() {
    const std::string setupKey = "Software\\Vexlor\\Setup";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, setupKey.c_str(), 0, KEY_READ, &key));
    std::vector<std::string> records;
    char name[256];
    DWORD length = sizeof(name);
    for (DWORD index = 0; RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr,
                                        nullptr) == ERROR_SUCCESS;
         ++index, length = sizeof(name)) {
        records.push_back(name);
    }
    RegCloseKey(key);
    for (const std::string& record : records) {
        const std::string path = setupKey + "\\" + record;
        if (IsVolumeRecord(record)) {
            harness::DeleteKeyTree(HKEY_CURRENT_USER, path.c_str());
            continue;
        }
        harness::DeleteKeyTree(HKEY_CURRENT_USER, (path + "\\Previous").c_str());
        DeleteValue(HKEY_CURRENT_USER, path.c_str(), "NewMenu");
    }
}

enum class Records { Whole, Older };

// After a setup with every choice, the uninstall cut at each stop point while
// the shell extension and the help file are in use, then: the uninstall again
// with them still in use (under the names they have by then); a restart
// (nothing is in use after it), the uninstall again and a final restart. The
// second run ends where the uncut one ends, with the same messages and exit
// code; after the restart, with none and success.
void RunUninstallScenarios(Records records) {
    const std::string name = records == Records::Whole ? "uninstall" : "uninstall older records";
    StopPointMachine machine(name);
    machine.Prepare(EveryChoice());
    EXPECT_EQ(kSetupExitCode, machine.Setup(0));
    if (records == Records::Older) {
        MakeRecordsOlder();
    }
    const MachineState installed = machine.Capture();
    auto held = std::make_unique<FilesInUse>(machine.installation());
    Outcome uncut;
    const Reference uninstall = UncutUninstall(machine, &uncut);
    held.reset();
    EXPECT_EQ(std::vector<std::string>{uninstall_test::MessageText(MSG_UNINSTALL_CAPTION) + ": " +
                                       uninstall_test::MessageText(MSG_RESTART_NEEDED)},
              BoxTexts(uncut));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS_REBOOT_REQUIRED), uncut.exitCode);
    machine.Restart();
    const std::vector<std::string> restarted = machine.Capture().Describe();
    const std::string list = machine.installation().PathOf("Uninstall.lst");

    const Selection selection =
        uninstall_test::SelectStopPoints(uninstall.changes, machine.places());
    const std::string cut = name + " cut";
    Figures again{cut + ", uninstall again", uninstall.total, selection.name};
    Figures afterRestart{cut + ", restart, uninstall again (after a final restart)",
                         uninstall.total, selection.name};
    for (long stopAfter : selection.points) {
        installed.Restore();
        held = std::make_unique<FilesInUse>(machine.installation());
        EXPECT_EQ(kStoppedExitCode, machine.Uninstall(stopAfter).exitCode)
            << "stop after " << stopAfter;
        const MachineState stopped = machine.Capture();
        // The list goes last, once the clean-up script has been started, which
        // removes the program: after that there is nothing to run again.
        const bool finished = !harness::PathExists(list);
        if (!finished) {
            const Outcome second = machine.Uninstall(0);
            const bool seen =
                ExpectSameOutcome(uncut, second, again.scenario, stopAfter, uninstall);
            again.Count(ExpectSameState(uninstall.lines, machine.Capture(), again.scenario,
                                        stopAfter, uninstall) &&
                        seen);
        } else {
            again.Count(
                ExpectSameState(uninstall.lines, stopped, again.scenario, stopAfter, uninstall));
        }
        held.reset();

        stopped.Restore();
        machine.Restart();
        bool quiet = true;
        if (!finished) {
            const Outcome second = machine.Uninstall(0);
            quiet = second.boxes.empty() && second.exitCode == ERROR_SUCCESS;
            EXPECT_TRUE(quiet) << afterRestart.scenario << ", stopped after change " << stopAfter
                               << ": nothing is in use after the restart, yet the run ended with "
                               << second.exitCode << " and " << second.boxes.size()
                               << " message boxes";
        }
        machine.Restart();
        afterRestart.Count(ExpectSameState(restarted, machine.Capture(), afterRestart.scenario,
                                           stopAfter, uninstall) &&
                           quiet);
    }
    again.Print();
    afterRestart.Print();
}

// The lines of another program in "wininit.ini", around the section that the
// uninstall adds to.
const char kOtherProgramsWininit[] =
    "[Other]\r\nkept=yes\r\n[Rename]\r\nNUL=C:\\OTHER\\OLD.TMP\r\n"
    "C:\\OTHER\\A.DLL=C:\\OTHER\\B.DLL\r\n";

// The file that a restart reads at this moment, or that the next run puts in
// its place: "wininit.ini", or while it is away the old file moved aside.
std::string WholeWininit() {
    const std::string path = uninstall_test::WininitPath();
    const std::string aside = path.substr(0, path.size() - 3) + "vxo";
    return harness::ReadFileBytes(harness::PathExists(path) ? path : aside);
}

}  // namespace

// On the 9x family an entry in use is scheduled by rewriting "wininit.ini".
// Cut after each change of the uninstall, the file that counts is always whole,
// the old one or the new one; the next run finishes with every other line kept
// and the entry's line added once.
TEST(StopPointTest, WininitRewriteKeepsOtherProgramsLines) {
    if (IsNt()) {
        GTEST_SKIP() << "the NT family schedules deletions with MoveFileExA";
    }
    uninstall_test::WininitGuard wininitGuard;
    auto keyGuards = uninstall_test::GuardTouchedKeys();
    Installation installation("stop points wininit " + FamilyName());
    ASSERT_TRUE(CopyFileA((harness::BuildFolder() + "\\uninstall_stoppable.exe").c_str(),
                          installation.ProgramPath().c_str(), FALSE));
    installation.WriteFile("held.dat", "held");
    installation.WriteList({"held.dat", "Uninstall.lst", "uninstall.exe"});
    const std::string oldText = kOtherProgramsWininit;
    const std::string newText =
        "[Other]\r\nkept=yes\r\n[Rename]\r\nNUL=" +
        uninstall_test::ShortName(installation.PathOf("held.dat")) +
        "\r\nNUL=C:\\OTHER\\OLD.TMP\r\nC:\\OTHER\\A.DLL=C:\\OTHER\\B.DLL\r\n";
    // Registrations that other tests left would be removed by the uncut run
    // alone: each run starts from the same keys.
    Places places;
    places.keys = uninstall_test::TouchedKeys();
    places.paths = {installation.Root(), uninstall_test::WininitPath()};
    const std::string stem = places.paths[1].substr(0, places.paths[1].size() - 3);
    places.paths.push_back(stem + "vxn");
    places.paths.push_back(stem + "vxo");
    DeleteFileA(places.paths[2].c_str());
    DeleteFileA(places.paths[3].c_str());
    ASSERT_TRUE(harness::WriteFileBytes(places.paths[1], oldText));
    const MachineState before = MachineState::Capture(places);

    const std::string tally = installation.Root() + "\\changes.tally";
    long total = 0;
    {
        HANDLE held = CreateFileA(installation.PathOf("held.dat").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        StopAfter variables(0, tally);
        ScriptPlace place(installation, false);
        uninstall_test::RunProgram(installation, "/s");
        CloseHandle(held);
        total = ReadTally(tally);
        EXPECT_EQ(newText, harness::ReadFileBytes(places.paths[1]));
    }
    for (long stopAfter = 1; stopAfter <= total; ++stopAfter) {
        SCOPED_TRACE("stopped after change " + std::to_string(stopAfter));
        before.Restore();
        HANDLE held = CreateFileA(installation.PathOf("held.dat").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ScriptPlace place(installation, false);
        {
            StopAfter variables(stopAfter, "");
            EXPECT_EQ(kStoppedExitCode, uninstall_test::RunProgram(installation, "/s").exitCode);
        }
        const std::string whole = WholeWininit();
        EXPECT_TRUE(whole == oldText || whole == newText) << whole;
        uninstall_test::RunProgram(installation, "/s");
        CloseHandle(held);
        EXPECT_EQ(newText, harness::ReadFileBytes(places.paths[1]));
        EXPECT_FALSE(harness::PathExists(places.paths[2]));
        EXPECT_FALSE(harness::PathExists(places.paths[3]));
    }
}

TEST(StopPointTest, SetupWithEveryChoice) {
    RunSetupScenarios("every choice", EveryChoice());
}

TEST(StopPointTest, SetupWithMixedChoices) {
    RunSetupScenarios("mixed choices", MixedChoices());
}

TEST(StopPointTest, Uninstall) {
    RunUninstallScenarios(Records::Whole);
}

// Records of an older setup are handed back as they always were, and as safely.
TEST(StopPointTest, UninstallOfOlderRecords) {
    RunUninstallScenarios(Records::Older);
}
