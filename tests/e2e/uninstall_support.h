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

// A temp folder of its own for the test, given to the program through TMP and
// TEMP (it inherits this process's environment), so that its clean-up script
// lands there. With startScript the system's command interpreter runs the
// script; without it the program starts the recording interpreter
// (fixtures/recording_interpreter.exe) instead, which only notes how it was
// started: the script is written and "started", but nothing runs it. Restores
// the environment on destruction.
class ScriptPlace {
  public:
    // The folder "temp" in the installation's root.
    ScriptPlace(const harness::Installation& installation, bool startScript);
    ScriptPlace(const std::string& folder, bool startScript);
    ~ScriptPlace();
    ScriptPlace(const ScriptPlace&) = delete;
    ScriptPlace& operator=(const ScriptPlace&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string ScriptPath() const { return folder_ + "\\Uninstall_Vxa.Bat"; }
    // From now on COMSPEC names an interpreter that does not exist.
    void BreakInterpreter();
    // The lines the recording interpreter wrote, one per start. It runs on
    // after the program has ended: this waits (bounded) for count lines.
    std::vector<std::string> RecordedStarts(size_t count = 0) const;

  private:
    // Outside the folder and the installation, whose files the tests compare:
    // the interpreter writes it after the program has ended.
    std::string RecordPath() const;

    std::string folder_;
    std::vector<std::pair<std::string, std::string>> saved_;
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
                   const std::string& directory);
// The same for the installation's program, started in the installation's root
// when directory is empty.
Outcome RunProgram(const harness::Installation& installation, const std::string& arguments,
                   int confirmAnswer = IDYES, const std::string& directory = "");

// Waits (bounded) until the clean-up script has run: the program file, the
// folder and the script are gone, or the script alone when the folder stays.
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
