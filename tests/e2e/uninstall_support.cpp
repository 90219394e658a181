/*
 * Drives the uninstall end-to-end tests on Windows and Wine. A global gtest environment puts the
 * recording interpreter over the system folder's cmd.exe before any test runs. ScriptPlace then
 * points TMP, TEMP, COMSPEC and the record variables at a test's folder, and reads the
 * interpreter's record back to find the clean-up script. RunProgram starts the program and answers
 * its boxes until it ends. ScriptPlace, PlantedScriptFolders, HeldRunLock and WininitGuard each
 * undo on destruction what they changed, and the pending-rename helpers read, put back and parse
 * the Session Manager value that holds deletions scheduled for restart.
 */
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "harness/built_in_messages.h"

namespace uninstall_test {

namespace {

// Milliseconds RunProgram keeps answering boxes; after that it reads the exit status without
// waiting any further.
const DWORD kRunLimit = 60000;
// Bounds the wait for the record's lines and, separately, the wait for the script to vanish, so
// WaitForScript on the NT family can take up to twice this.
const DWORD kScriptLimit = 40000;
const DWORD kPollPause = 20;
const char kDialogClass[] = "#32770";
// Every variable that ScriptPlace sets or may set: saved on construction and put back on
// destruction, so a name missing here would keep its test value after the test.
const char* const kScriptVariables[] = {"TMP",
                                        "TEMP",
                                        "COMSPEC",
                                        "VEXLOR_RECORDED_COMMANDS",
                                        "VEXLOR_RECORD_ONLY",
                                        "VEXLOR_DELAYED_EXPANSION"};
const char kRecordVariable[] = "VEXLOR_RECORDED_COMMANDS";
const char kRecordOnlyVariable[] = "VEXLOR_RECORD_ONLY";
const char kDelayedExpansionVariable[] = "VEXLOR_DELAYED_EXPANSION";
const char kScriptFolderPrefix[] = "\\Vexlor uninstall ";
// Sixteen lowercase hex digits follow the prefix in the names IsScriptFolder accepts; the names
// PredictableScriptFolder builds hold a hyphen, so they never pass it.
const size_t kScriptFolderDigits = 16;
// Where the Windows folder's Temp waits while a test has taken it away.
const char kMovedWindowsTemp[] = " moved by a test";
const char kScriptName[] = "Uninstall_Vxa.Bat";
// Wine's own interpreter, kept beside the stand-in that takes its place; and the
// stand-in while a test has taken the interpreter away.
const char kWineInterpreter[] = "cmd_wine.exe";
const char kMovedInterpreter[] = "cmd_moved.exe";
// Where a PE file of Wine's own says so.
const size_t kWineMarkOffset = 0x40;
const char* const kWineMarks[] = {"Wine builtin DLL", "Wine placeholder DLL"};
const wchar_t kSessionManagerW[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kPendingValueW[] = L"PendingFileRenameOperations";

// Returns empty both for an unset variable and for a value that does not fit, since the API then
// returns the needed size; the destructor treats both as unset and removes them.
std::string Variable(const char* name) {
    char value[MAX_PATH * 4];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    if (length == 0 || length >= sizeof(value)) {
        return std::string();
    }
    return value;
}

// The boxes of the program that are shown now and not answered yet; the
// uninstall's progress window asks for no answer.
HWND NextBox(DWORD pid) {
    // Takes the first match in the order harness::VisibleTopLevelWindows gives: the dialog class
    // without the progress bar item.
    for (HWND window : harness::VisibleTopLevelWindows(pid)) {
        if (harness::ClassName(window) == kDialogClass &&
            !harness::IsItemPresent(window, IDC_PROGRESS_BAR)) {
            return window;
        }
    }
    return nullptr;
}

// Only the start of the file at kWineMarkOffset must match a mark; whatever follows the mark is
// ignored.
bool IsWineProgram(const std::string& bytes) {
    for (const char* mark : kWineMarks) {
        if (bytes.compare(kWineMarkOffset, strlen(mark), mark) == 0) {
            return true;
        }
    }
    return false;
}

// Puts the recording interpreter over the system folder's cmd.exe once per test
// program, keeping Wine's own beside it for the scripts that a test runs. The
// tests' wine command asks for a native cmd.exe first, so every start of the
// interpreter comes to the stand-in; elsewhere Wine keeps taking its own.
class InterpreterStandIn : public ::testing::Environment {
  public:
    void SetUp() override {
        const std::string system = SystemFolder();
        const std::string interpreter = system + "\\cmd.exe";
        const std::string standIn =
            harness::ReadFileBytes(harness::FixtureFolder() + "\\recording_interpreter.exe");
        ASSERT_FALSE(standIn.empty()) << "no recording interpreter among the fixtures";
        // A test that was cut off may have left the interpreter, or the Windows
        // folder's Temp, moved aside.
        MoveFileA((system + "\\" + kMovedInterpreter).c_str(), interpreter.c_str());
        // Both moves fail harmlessly when nothing was left aside, so their results go unchecked.
        MoveFileA((WindowsTempFolder() + kMovedWindowsTemp).c_str(), WindowsTempFolder().c_str());
        const std::string present = harness::ReadFileBytes(interpreter);
        // When the recording interpreter is already in place, from an earlier test program,
        // nothing more happens, so Wine's copy kept beside it is not overwritten.
        if (present == standIn) {
            return;
        }
        // Only a file carrying a Wine mark is saved as cmd_wine.exe; any other cmd.exe found is
        // not kept, and the assertion below then needs a copy saved earlier.
        if (IsWineProgram(present)) {
            ASSERT_TRUE(harness::WriteFileBytes(system + "\\" + kWineInterpreter, present));
        }
        ASSERT_TRUE(harness::PathExists(system + "\\" + kWineInterpreter))
            << "Wine's own interpreter is not kept beside the stand-in";
        // Written last, after Wine's copy is known to exist; a failed assertion above returns
        // first and leaves cmd.exe as it was.
        ASSERT_TRUE(harness::WriteFileBytes(interpreter, standIn));
    }
};

// The namespace-scope initializer registers the environment during static initialization, before
// any test runs; gtest takes ownership of the object.
const ::testing::Environment* const kInterpreterStandIn =
    ::testing::AddGlobalTestEnvironment(new InterpreterStandIn);

bool IsNt() {
    return harness::CurrentFamily() == harness::Family::Nt;
}

}  // namespace

ScriptPlace::ScriptPlace(const harness::Installation& installation, bool startScript)
    : ScriptPlace(installation.Root() + "\\temp", startScript) {}

ScriptPlace::ScriptPlace(const std::string& tempFolder, bool startScript)
    : tempFolder_(tempFolder) {
    // The folder exists before TMP and TEMP name it.
    harness::MakeFolders(tempFolder_);
    // Saved before anything is set, so the destructor restores the values from before this object.
    for (const char* name : kScriptVariables) {
        saved_.emplace_back(name, Variable(name));
    }
    SetEnvironmentVariableA("TMP", tempFolder_.c_str());
    SetEnvironmentVariableA("TEMP", tempFolder_.c_str());
    // COMSPEC names the system folder's cmd.exe, which the global environment replaced, so a start
    // through COMSPEC is recorded too.
    SetEnvironmentVariableA("COMSPEC", (SystemFolder() + "\\cmd.exe").c_str());
    // A record left by an earlier object for the same folder is removed, so RecordedStarts counts
    // only this object's starts.
    DeleteFileA(RecordPath().c_str());
    SetEnvironmentVariableA(kRecordVariable, RecordPath().c_str());
    // A null value removes the variable, so with startScript the record-only flag is absent;
    // without it the flag is "1".
    SetEnvironmentVariableA(kRecordOnlyVariable, startScript ? nullptr : "1");
}

std::string ScriptPlace::RecordPath() const {
    // Plain ASCII: Wine cuts a variable's value that holds double-byte
    // characters when a program reads it back.
    std::string name = tempFolder_;
    // Backslashes, colons and non-ASCII bytes become underscores, turning the folder path into one
    // file name: C:\a\temp gives "recorded starts C__a_temp.txt" in the build folder.
    for (char& c : name) {
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) >= 0x80) {
            c = '_';
        }
    }
    return harness::BuildFolder() + "\\recorded starts " + name + ".txt";
}

std::string ScriptPlace::ScriptPath() const {
    // The 9x program's script has a fixed name in TEMP, so no record is needed.
    if (!IsNt()) {
        return tempFolder_ + "\\" + kScriptName;
    }
    // Waits for at least one recorded start and takes the script from the last line; empty when
    // nothing was recorded in time or the line holds no quoted path.
    const std::vector<std::string> starts = RecordedStarts(1);
    return starts.empty() ? std::string() : RecordedScript(starts.back());
}

void ScriptPlace::BreakInterpreter() {
    // Both ways to an interpreter are closed: the name COMSPEC gives and the system folder's
    // cmd.exe.
    const std::string missing = tempFolder_ + "\\no such interpreter.exe";
    SetEnvironmentVariableA("COMSPEC", missing.c_str());
    const std::string system = SystemFolder();
    // Set only on success, so the destructor moves back only what this call moved; the next test
    // program's SetUp also moves it back if the destructor never ran.
    interpreterMoved_ = MoveFileA((system + "\\cmd.exe").c_str(),
                                  (system + "\\" + kMovedInterpreter).c_str()) != FALSE;
    EXPECT_TRUE(interpreterMoved_)
        << "the interpreter cannot be moved aside, error " << GetLastError();
}

void ScriptPlace::TakeAwayTempFolders() {
    // RemoveDirectoryA removes only an empty folder, so nothing may have been written into the
    // temp folder yet.
    EXPECT_TRUE(RemoveDirectoryA(tempFolder_.c_str())) << tempFolder_;
    if (IsNt()) {
        windowsTempMoved_ = MoveFileA(WindowsTempFolder().c_str(),
                                      (WindowsTempFolder() + kMovedWindowsTemp).c_str());
        EXPECT_TRUE(windowsTempMoved_)
            << "the Windows folder's Temp cannot be moved aside, error " << GetLastError();
    }
}

void ScriptPlace::TurnOnDelayedExpansion() {
    // Listed in kScriptVariables, so the destructor removes it again.
    SetEnvironmentVariableA(kDelayedExpansionVariable, "1");
}

std::vector<std::string> ScriptPlace::RecordedStarts(size_t count) const {
    std::string record;
    // Rereads the whole record on each poll until it holds count newlines or kScriptLimit passes;
    // the last read is used either way, so a timeout returns fewer lines than asked, and count 0
    // is met by any record, even a missing one.
    harness::WaitUntil(
        [&] {
            record = harness::ReadFileBytes(RecordPath());
            return static_cast<size_t>(std::count(record.begin(), record.end(), '\n')) >= count;
        },
        kScriptLimit);
    std::vector<std::string> lines;
    // Splits on CRLF: "a\r\nb\r\n" gives a and b with no empty third line, and a last line without
    // CRLF is kept.
    for (size_t start = 0; start < record.size();) {
        size_t end = record.find("\r\n", start);
        if (end == std::string::npos) {
            end = record.size();
        }
        lines.push_back(record.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

ScriptPlace::~ScriptPlace() {
    // The Windows folder's Temp must be back before the search below looks inside it.
    if (interpreterMoved_) {
        const std::string system = SystemFolder();
        MoveFileA((system + "\\" + kMovedInterpreter).c_str(), (system + "\\cmd.exe").c_str());
    }
    if (windowsTempMoved_) {
        MoveFileA((WindowsTempFolder() + kMovedWindowsTemp).c_str(), WindowsTempFolder().c_str());
    }
    // What nothing ran stays where the program wrote it, in a folder of its own
    // on the NT family; so do the folders of runs that were cut off, and those
    // that Wine's interpreter emptied but could not remove.
    if (IsNt()) {
        // Every folder with the prefix loses the script and is removed if that leaves it empty; a
        // folder holding other files, such as a planted one, stays for PlantedScriptFolders to
        // remove.
        const std::string folders = WindowsTempFolder() + kScriptFolderPrefix;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folders + "*").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more;
             more = FindNextFileA(search, &found)) {
            const std::string folder = WindowsTempFolder() + "\\" + found.cFileName;
            DeleteFileA((folder + "\\" + kScriptName).c_str());
            RemoveDirectoryA(folder.c_str());
        }
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
        }
    }
    // An empty saved value deletes the variable, so one that was set to an empty string before is
    // left unset.
    for (const auto& variable : saved_) {
        SetEnvironmentVariableA(variable.first.c_str(),
                                variable.second.empty() ? nullptr : variable.second.c_str());
    }
}

std::string RecordedScript(const std::string& start) {
    const size_t close = start.rfind('"', start.find('\t'));
    const size_t open =
        close == std::string::npos || close == 0 ? std::string::npos : start.rfind('"', close - 1);
    return open == std::string::npos ? std::string() : start.substr(open + 1, close - open - 1);
}

std::string FolderOf(const std::string& path) {
    // With no backslash, find_last_of gives npos and the whole path comes back.
    return path.substr(0, path.find_last_of('\\'));
}

std::string SystemFolder() {
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, sizeof(path));
    // Empty on failure, or when the path does not fit and the API returns the size it needs.
    return length > 0 && length < sizeof(path) ? path : "";
}

std::string WindowsTempFolder() {
    char path[MAX_PATH];
    UINT length = GetWindowsDirectoryA(path, sizeof(path));
    // On failure or overflow the length is taken as 0, giving just "\Temp" rather than buffer
    // garbage.
    return std::string(path, length < sizeof(path) ? length : 0) + "\\Temp";
}

bool IsScriptFolder(const std::string& folder) {
    const std::string prefix = WindowsTempFolder() + kScriptFolderPrefix;
    // Length, prefix and characters are all checked: the prefix plus 0123456789abcdef passes;
    // uppercase digits or a hyphen fail.
    return folder.size() == prefix.size() + kScriptFolderDigits &&
           folder.compare(0, prefix.size(), prefix) == 0 &&
           folder.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

std::string PredictableScriptFolder(DWORD process, int attempt) {
    char name[64];
    // %lx gives the process number in lowercase hex without padding: process 0x1a4, attempt 3
    // gives "\Vexlor uninstall 1a4-3" under the Windows folder's Temp.
    snprintf(name, sizeof(name), "%s%lx-%d", kScriptFolderPrefix, process, attempt);
    return WindowsTempFolder() + name;
}

void PlantedScriptFolders::Plant(DWORD process, int count) {
    for (int attempt = 0; attempt < count; ++attempt) {
        const std::string folder = PredictableScriptFolder(process, attempt);
        EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
        // Each file holds its own folder's path, so Untouched can tell the planted files apart.
        EXPECT_TRUE(harness::WriteFileBytes(folder + "\\planted.txt", folder));
        folders_.push_back(folder);
    }
}

bool PlantedScriptFolders::Untouched() const {
    for (const std::string& folder : folders_) {
        // Expects the snapshot a lone planted.txt holding the folder's path gives; any added,
        // removed or changed file makes it false.
        if (harness::SnapshotTree(folder) != "planted.txt = " + harness::Hex(folder) + "\n") {
            return false;
        }
    }
    return true;
}

PlantedScriptFolders::~PlantedScriptFolders() {
    for (const std::string& folder : folders_) {
        harness::RemoveTree(folder);
    }
}

std::string RunLockName() {
    const char kName[] = "Vexlor setup and uninstall";
    return harness::CurrentFamily() == harness::Family::Nt ? std::string("Global\\") + kName
                                                           : kName;
}

HeldRunLock::HeldRunLock() {
    // Cleared first so the check below sees only what CreateMutexA reports; for an existing mutex
    // it returns a handle without granting ownership and sets ERROR_ALREADY_EXISTS.
    SetLastError(ERROR_SUCCESS);
    lock_ = CreateMutexA(nullptr, TRUE, RunLockName().c_str());
    EXPECT_NE(nullptr, lock_) << "the run lock cannot be made, error " << GetLastError();
    EXPECT_NE(ERROR_ALREADY_EXISTS, GetLastError()) << "a run holds the lock already";
}

HeldRunLock::~HeldRunLock() {
    if (lock_ != nullptr) {
        // ReleaseMutex succeeds only for the owning thread; the handle is closed either way.
        ReleaseMutex(lock_);
        CloseHandle(lock_);
    }
}

Outcome RunProgram(const std::string& programPath, const std::string& arguments, int confirmAnswer,
                   const std::string& directory, const harness::Program::Options& options) {
    Outcome outcome;
    harness::Program program(programPath, arguments, directory, options);
    DWORD start = GetTickCount();
    // The unsigned difference of tick counts stays right across GetTickCount's wraparound.
    while (program.Running() && GetTickCount() - start < kRunLimit) {
        HWND box = NextBox(program.Id());
        if (box == nullptr) {
            Sleep(kPollPause);
            continue;
        }
        // Only the confirmation asks Yes or No.
        const int answer = harness::IsItemPresent(box, IDYES) ? confirmAnswer : IDOK;
        // A dialog of a silent run confirms itself and disables its buttons
        // while it finishes, at any moment: it waits for no answer.
        ShownBox shown = {harness::Text(box), harness::MessageBoxText(box)};
        // With its buttons disabled the box gets no answer and is not counted; the loop looks
        // again after a pause, so a self-confirming box is recorded only if it is answered.
        if (!harness::AnswerIfEnabled(box, answer)) {
            Sleep(kPollPause);
            continue;
        }
        outcome.boxes.push_back(shown);
        // Waiting until the answered box is gone keeps the same box from being found and answered
        // twice.
        harness::WaitForWindowGone(box);
    }
    // WaitForExit(0) only polls: a program still running after kRunLimit leaves ended false and
    // exitCode 0.
    std::optional<DWORD> code = program.WaitForExit(0);
    outcome.ended = code.has_value();
    outcome.exitCode = code.value_or(0);
    return outcome;
}

Outcome RunProgram(const harness::Installation& installation, const std::string& arguments,
                   int confirmAnswer, const std::string& directory) {
    // By default not its own folder: the script could not remove a folder that
    // is the current directory of a test.
    return RunProgram(installation.ProgramPath(), arguments, confirmAnswer,
                      directory.empty() ? installation.Root() : directory);
}

std::string ExpectedScript(const std::string& program, const std::string& list,
                           const std::string& folder, const std::string& script) {
    const std::string quotedProgram = "\"" + program + "\"";
    const bool nt = IsNt();
    std::string expected = (nt ? "" : "start /wait ") + quotedProgram + " /wait\r\n";
    // Five identical blocks, each deleting the program and the list, removing the folder and
    // jumping to :done once the program is gone.
    for (int i = 0; i < 5; ++i) {
        expected += "del " + quotedProgram + "\r\ndel \"" + list + "\"\r\nrd \"" + folder +
                    "\"\r\nif not exist " + quotedProgram + " goto done\r\n";
    }
    // After :done the program is started with /warning only if it still exists; then the script
    // deletes itself.
    expected += ":done\r\nif exist " + quotedProgram + " " + quotedProgram + " /warning\r\ndel \"" +
                script + "\"";
    // The NT family's script lies in a folder of its own, which it removes.
    return nt ? expected + " & rd \"" + FolderOf(script) + "\"" : expected;
}

void LayOutSmallInstallation(const harness::Installation& installation) {
    installation.WriteStubVexlor();
    installation.MakeFolder("Docs");
    installation.WriteFile("Docs\\readme.txt", "help\r\n");
    installation.WriteList({"Docs\\readme.txt", "Docs", "Vexlor.exe", "uninstall.exe"});
}

bool WaitForScript(const ScriptPlace& place) {
    const std::string script = place.ScriptPath();
    // An empty path (no recorded start) or a script still there after kScriptLimit counts as not
    // run.
    if (script.empty() ||
        !harness::WaitUntil([&] { return !harness::PathExists(script); }, kScriptLimit)) {
        return false;
    }
    const std::string folder = FolderOf(script);
    // On the 9x family the script's folder is the test's temp folder and is not checked; on the NT
    // family an absent folder or an empty snapshot counts as done.
    return !IsNt() || !harness::PathExists(folder) || harness::SnapshotTree(folder).empty();
}

std::string AnsiText(const char* utf8) {
    return harness::InCodePage(CP_ACP, utf8);
}

std::string MessageText(int id) {
    // An unknown id adds a non-fatal failure and returns an empty string, so the test goes on.
    for (const harness::BuiltInMessage& message : harness::kBuiltInMessages) {
        if (message.id == id) {
            return AnsiText(message.utf8);
        }
    }
    ADD_FAILURE() << "no built-in text for message " << id;
    return std::string();
}

std::string MissingListText() {
    return AnsiText("无法打开列表文件 Uninstall.lst");
}

PendingValue ReadPendingValue() {
    PendingValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerW, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return value;
    }
    DWORD size = 0;
    // The first query only asks for the size; the second reads into a buffer of that size and may
    // lower size to what it wrote. A missing key or value leaves exists false.
    if (RegQueryValueExW(key, kPendingValueW, nullptr, &value.type, nullptr, &size) ==
        ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.exists =
            RegQueryValueExW(key, kPendingValueW, nullptr, &value.type,
                             reinterpret_cast<BYTE*>(&value.bytes[0]), &size) == ERROR_SUCCESS;
        value.bytes.resize(value.exists ? size : 0);
    }
    RegCloseKey(key);
    return value;
}

void WritePendingValue(const PendingValue& value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerW, 0, KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open the Session Manager key";
        return;
    }
    // An existing value goes back with its own type and bytes; a missing one is deleted, so no
    // test value stays behind.
    if (value.exists) {
        RegSetValueExW(key, kPendingValueW, 0, value.type,
                       reinterpret_cast<const BYTE*>(value.bytes.data()),
                       static_cast<DWORD>(value.bytes.size()));
    } else {
        RegDeleteValueW(key, kPendingValueW);
    }
    RegCloseKey(key);
}

std::vector<PendingOperation> PendingOperations(const PendingValue& value) {
    // Dividing by sizeof(wchar_t) drops an odd last byte.
    std::wstring wide(reinterpret_cast<const wchar_t*>(value.bytes.data()),
                      value.bytes.size() / sizeof(wchar_t));
    std::vector<std::string> strings;
    size_t position = 0;
    while (position < wide.size()) {
        size_t end = wide.find(L'\0', position);
        if (end == std::wstring::npos) {
            end = wide.size();
        }
        std::wstring piece = wide.substr(position, end - position);
        // Twice the UTF-16 length plus one leaves room for double-byte characters; a conversion
        // returning 0 gives an empty string.
        std::string narrow(piece.size() * 2 + 1, '\0');
        int length =
            WideCharToMultiByte(CP_ACP, 0, piece.data(), static_cast<int>(piece.size()), &narrow[0],
                                static_cast<int>(narrow.size()), nullptr, nullptr);
        strings.push_back(narrow.substr(0, length));
        position = end + 1;
    }
    // Pairs of a name and its new name; the list ends with an empty string.
    std::vector<PendingOperation> operations;
    for (size_t i = 0; i + 1 < strings.size(); i += 2) {
        PendingOperation operation = {strings[i], strings[i + 1]};
        for (std::string* name : {&operation.source, &operation.target}) {
            // A name shorter than four characters compares unequal and is left as it is.
            if (name->compare(0, 4, "\\??\\") == 0) {
                name->erase(0, 4);
            }
        }
        operations.push_back(operation);
    }
    return operations;
}

std::vector<std::string> PendingDeletions() {
    std::vector<std::string> names;
    for (const PendingOperation& operation : PendingOperations(ReadPendingValue())) {
        // An empty target marks a deletion; renames are skipped.
        if (operation.target.empty()) {
            names.push_back(operation.source);
        }
    }
    return names;
}

std::string ShortName(const std::string& name) {
    char shortName[MAX_PATH * 4];
    DWORD length = GetShortPathNameA(name.c_str(), shortName, sizeof(shortName));
    // Falls back to the name unchanged when the API fails, as for a name that does not exist, or
    // when the result does not fit.
    return length > 0 && length < sizeof(shortName) ? shortName : name;
}

std::string WininitPath() {
    char path[MAX_PATH];
    GetWindowsDirectoryA(path, sizeof(path));
    return std::string(path) + "\\wininit.ini";
}

WininitGuard::WininitGuard() {
    // Drops the trailing "ini" and adds each extension, giving wininit.ini, .bak, .vxn and .vxo
    // side by side.
    const std::string base = WininitPath().substr(0, WininitPath().size() - 3);
    for (const char* extension : {"ini", "bak", "vxn", "vxo"}) {
        File file;
        file.path = base + extension;
        file.existed = harness::PathExists(file.path);
        // Read even for a missing file; existed alone decides whether the destructor writes the
        // bytes back or deletes the file.
        file.bytes = harness::ReadFileBytes(file.path);
        files_.push_back(file);
    }
}

WininitGuard::~WininitGuard() {
    // Files that existed get their saved bytes back; the others are deleted, removing any that a
    // test made.
    for (const File& file : files_) {
        if (file.existed) {
            harness::WriteFileBytes(file.path, file.bytes);
        } else {
            DeleteFileA(file.path.c_str());
        }
    }
}

}  // namespace uninstall_test
