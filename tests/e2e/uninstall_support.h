// Running the uninstall of a laid-out installation to its end, answering its
// message boxes, and waiting for the clean-up script that it leaves behind.
#ifndef VEXLOR_TESTS_E2E_UNINSTALL_SUPPORT_H
#define VEXLOR_TESTS_E2E_UNINSTALL_SUPPORT_H

#include <windows.h>

#include <string>
#include <vector>

#include "harness/harness.h"

namespace uninstall_test {

// A message box that the program showed.
struct ShownBox {
    std::string caption;
    std::string text;
};

struct Outcome {
    bool ended = false;  // in time, by itself
    DWORD exitCode = 0;
    std::vector<ShownBox> boxes;
};

// Where the program's clean-up script goes, and what starts it. The tests put
// the recording interpreter (fixtures/recording_interpreter.exe) over the system
// folder's cmd.exe: it notes each start of the interpreter in a record of its
// own and, with startScript, hands the script on to Wine's own interpreter, which
// runs it; without startScript the script is written and "started", but nothing
// runs it. The 9x family's program starts the interpreter that COMSPEC names (the
// system folder's, so the same one) on a script in the temp folder: a folder of
// the test's own, given to the program through TMP and TEMP (it inherits this
// process's environment). The NT family's program takes neither: it writes its
// script into a new folder in the Windows folder's Temp, which the record names.
// Restores the environment, and removes the scripts that nothing ran, on
// destruction.
class ScriptPlace {
  public:
    // The folder "temp" in the installation's root.
    ScriptPlace(const harness::Installation& installation, bool startScript);
    ScriptPlace(const std::string& tempFolder, bool startScript);
    ~ScriptPlace();
    ScriptPlace(const ScriptPlace&) = delete;
    ScriptPlace& operator=(const ScriptPlace&) = delete;

    // The folder that TMP and TEMP name.
    const std::string& TempFolder() const { return tempFolder_; }
    // The script of the last start: on the NT family the one that the
    // interpreter's recorded command line names (waiting, bounded, for the
    // record), on the 9x family the one in the temp folder.
    std::string ScriptPath() const;
    // From now on the interpreter cannot be started: COMSPEC names one that does
    // not exist, and the system folder's cmd.exe is moved aside until destruction.
    void BreakInterpreter();
    // From now on the script has no place: the temp folder is removed, and on the
    // NT family the Windows folder's Temp is moved aside until destruction.
    void TakeAwayTempFolders();
    // From now on the interpreter starts with delayed expansion on, as the
    // user's DelayedExpansion value in the registry turns it on for every start
    // that does not say otherwise (Wine's interpreter does not read that value:
    // the recording interpreter hands it /V:ON before the program's switches).
    void TurnOnDelayedExpansion();
    // The lines the recording interpreter wrote, one per start. It runs on
    // after the program has ended: this waits (bounded) for count lines.
    std::vector<std::string> RecordedStarts(size_t count = 0) const;

  private:
    // Outside the folder and the installation, whose files the tests compare:
    // the interpreter writes it after the program has ended.
    std::string RecordPath() const;

    std::string tempFolder_;
    std::vector<std::pair<std::string, std::string>> saved_;
    bool interpreterMoved_ = false;
    bool windowsTempMoved_ = false;
};

// The script that a recorded start of the interpreter runs: the last quoted
// path of its command line.
std::string RecordedScript(const std::string& start);

// The folder that holds path: the part before its last backslash.
std::string FolderOf(const std::string& path);

// The system folder as the test program sees it, without a trailing backslash.
std::string SystemFolder();

// The Windows folder's Temp, where the NT family's program makes the script's
// folder, without a trailing backslash.
std::string WindowsTempFolder();

// True for a folder that the NT family's program may make for its script: in
// the Windows folder's Temp, "Vexlor uninstall " and sixteen hexadecimal digits
// of a random number.
bool IsScriptFolder(const std::string& folder);

// The names that an earlier program tried for its script's folder, in the
// order it tried them: "Vexlor uninstall <its process number in hex>-<attempt>",
// up to 99. Anyone who knew the process number could take them all.
const int kPredictableScriptFolders = 100;
std::string PredictableScriptFolder(DWORD process, int attempt);

// Folders of those names made before the program runs, each holding a file of
// its own, as a user's program could make them; removed on destruction.
class PlantedScriptFolders {
  public:
    PlantedScriptFolders() = default;
    ~PlantedScriptFolders();
    PlantedScriptFolders(const PlantedScriptFolders&) = delete;
    PlantedScriptFolders& operator=(const PlantedScriptFolders&) = delete;

    // The first count names of the process.
    void Plant(DWORD process, int count);
    // True when each planted folder holds its own file alone, unchanged.
    bool Untouched() const;

  private:
    std::vector<std::string> folders_;
};

// The lock that the setup and the uninstall hold for the length of a run, as
// the program names it on this family: across sessions on the NT family.
std::string RunLockName();

// Holds the run lock as a running setup or uninstall does, until destroyed.
class HeldRunLock {
  public:
    HeldRunLock();
    ~HeldRunLock();
    HeldRunLock(const HeldRunLock&) = delete;
    HeldRunLock& operator=(const HeldRunLock&) = delete;

  private:
    HANDLE lock_;
};

// The clean-up script's bytes as the program must write them on this family,
// from the paths as the interpreter reads them.
std::string ExpectedScript(const std::string& program, const std::string& list,
                           const std::string& folder, const std::string& script);

// A small installation as the setup leaves it: Vexlor, a folder with a file,
// and the list that names them and the program.
void LayOutSmallInstallation(const harness::Installation& installation);

// Runs the program with the arguments in directory, answers the confirmation
// with confirmAnswer and every other box with OK, and waits for its end.
Outcome RunProgram(const std::string& programPath, const std::string& arguments, int confirmAnswer,
                   const std::string& directory,
                   const harness::Program::Options& options = harness::Program::Options());
// The same for the installation's program, started in the installation's root
// when directory is empty.
Outcome RunProgram(const harness::Installation& installation, const std::string& arguments,
                   int confirmAnswer = IDYES, const std::string& directory = "");

// Waits (bounded) until the clean-up script has run: the script is gone, and
// on the NT family the folder of its own is gone or empty. (On Windows the
// interpreter opens the script for each line it reads, so the script's last line
// removes the folder; Wine's holds it open until the end, and the emptied folder
// stays.)
bool WaitForScript(const ScriptPlace& place);

// A UTF-8 text in the ANSI code page of this test program, as the program,
// which runs in the same code page, receives it from its string table.
std::string AnsiText(const char* utf8);
// The built-in text of a message (harness/built_in_messages.h) in that code page.
std::string MessageText(int id);
// Message 5108 as the program shows it for the missing list.
std::string MissingListText();

// What the next restart carries out on the NT family: the value as the system
// keeps it, its text in UTF-16 whatever its type.
struct PendingValue {
    bool exists = false;
    DWORD type = REG_NONE;
    std::string bytes;
};
PendingValue ReadPendingValue();
void WritePendingValue(const PendingValue& value);

// One operation of that value: a name and its new name, empty for a deletion,
// as given to MoveFileExA (without the "\??\" prefix).
struct PendingOperation {
    std::string source;
    std::string target;
};
std::vector<PendingOperation> PendingOperations(const PendingValue& value);

// The names that deletion at restart holds on the NT family.
std::vector<std::string> PendingDeletions();

// The short (8.3) form of an existing name, as "wininit.ini" names it.
std::string ShortName(const std::string& name);
// "wininit.ini" in the Windows folder, where the 9x family schedules deletions.
std::string WininitPath();

// Keeps "wininit.ini", the "wininit.bak" that a restart leaves and the names
// beside it that a rewrite uses as they were.
class WininitGuard {
  public:
    WininitGuard();
    ~WininitGuard();
    WininitGuard(const WininitGuard&) = delete;
    WininitGuard& operator=(const WininitGuard&) = delete;

  private:
    struct File {
        std::string path;
        bool existed;
        std::string bytes;
    };
    std::vector<File> files_;
};

}  // namespace uninstall_test

#endif
