// Shared by the test programs: driving the real program under Wine. The test
// programs are Windows processes themselves, so everything here is plain Win32.
#ifndef VEXLOR_TESTS_HARNESS_HARNESS_H
#define VEXLOR_TESTS_HARNESS_HARNESS_H

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// ---- where things are -------------------------------------------------------

// Windows path of the folder of the running test program (no trailing
// backslash): uninstall.exe and the other built programs lie there.
std::string BuildFolder();
// The folder of the built test fixtures (planted DLL, stub Vexlor.exe).
std::string FixtureFolder();

// ---- Windows family ---------------------------------------------------------

enum class Family { Nt, Win9x };

// The family the running test program sees (its own name chooses it).
Family CurrentFamily();
const char* FamilyName(Family family);  // "nt" or "9x"
// Runs the program of that name as Windows 98 (Win9x) or as the default NT.
void SetProgramFamily(const char* exeName, Family family);
// The Windows version that Wine shows the program of that name ("nt40", say);
// null: the prefix's own.
void SetProgramVersion(const char* exeName, const char* version);

// ---- text -------------------------------------------------------------------

// A UTF-8 literal as bytes of that code page.
std::string InCodePage(UINT codePage, const char* utf8);
// A UTF-8 literal as code page 936 bytes, for Chinese expectations.
std::string Gbk(const char* utf8);
// Bytes as "41 42 ..": readable failure messages for byte comparisons.
std::string Hex(const std::string& bytes);

// ---- files ------------------------------------------------------------------

bool PathExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// Creates the folder and its missing parents.
bool MakeFolders(const std::string& path);
// Deletes a folder tree (read-only files too); bounded depth and retries,
// tolerant of what is missing. True when nothing is left.
bool RemoveTree(const std::string& path);
// Every entry below the folder, relative, with its size and bytes; sorted.
// Two equal snapshots mean nothing in the tree changed.
std::string SnapshotTree(const std::string& folder);

class KeyGuard;

// An installation folder laid out for one test:
//   C:\vexlor tests\<name>\Program Files\Vexlor
// (the path holds blanks) with the built uninstall.exe copied into it. The
// product is set to run as the family of the test program until the
// destructor restores the previous setting. Everything below
// C:\vexlor tests\<name> is removed again by the destructor.
class Installation {
  public:
    explicit Installation(const std::string& name);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::string& Root() const { return root_; }      // C:\vexlor tests\<name>
    const std::string& Folder() const { return folder_; }  // ...\Program Files\Vexlor
    std::string PathOf(const std::string& relative) const;
    std::string ProgramPath() const { return PathOf("uninstall.exe"); }

    bool WriteFile(const std::string& relative, const std::string& bytes) const;
    bool MakeFolder(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // A do-nothing Vexlor.exe that records its start in "Vexlor.started"
    // beside itself (its command line as the file's bytes).
    bool WriteStubVexlor() const;
    // "Uninstall.lst" from lines, each ended by CR LF.
    bool WriteList(const std::vector<std::string>& lines) const;

  private:
    std::string root_;
    std::string folder_;
    std::unique_ptr<KeyGuard> programDefaults_;
};

// ---- processes --------------------------------------------------------------

class Program {
  public:
    enum class Quoting { Quoted, AsIs };
    struct Options {
        Quoting quoting = Quoting::Quoted;
        // Called once the process is made and before it runs, with its number.
        std::function<void(DWORD id)> beforeRun;
        // A primary token to run the program with instead of this process's.
        HANDLE token = nullptr;
    };
    // Starts exe with the arguments in the current directory. Quoted: the
    // command line is "exe" arguments; AsIs: exe is the command line's start
    // exactly as given (to test unquoted paths with blanks).
    Program(const std::string& exe, const std::string& arguments, const std::string& directory,
            Quoting quoting = Quoting::Quoted);
    Program(const std::string& exe, const std::string& arguments, const std::string& directory,
            const Options& options);
    ~Program();  // kills the process if it still runs
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_; }
    bool Running() const;
    // The exit code, or nothing when the program did not end in time.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs);

  private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// ---- windows of another process --------------------------------------------

const DWORD kDefaultWait = 10000;

std::vector<HWND> TopLevelWindows(DWORD pid);
std::vector<HWND> VisibleTopLevelWindows(DWORD pid);
std::string ClassName(HWND window);
std::string Text(HWND window);
// A top-level window of the process with that class ("#32770" for dialogs and
// message boxes) that is visible and passes the predicate; nullptr on timeout.
HWND WaitForWindow(DWORD pid, const char* className, DWORD timeoutMs = kDefaultWait,
                   const std::function<bool(HWND)>& predicate = nullptr);
HWND WaitForWindow(DWORD pid, const char* className, DWORD timeoutMs, const char* caption);
// Waits until the window is gone; false on timeout.
bool WaitForWindowGone(HWND window, DWORD timeoutMs = kDefaultWait);
// Polls the condition every few milliseconds; false on timeout.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kDefaultWait);

std::string ItemText(HWND dialog, int id);
int CheckState(HWND dialog, int id);  // BST_CHECKED, BST_UNCHECKED, or -1 when missing
bool IsItemEnabled(HWND dialog, int id);
bool IsItemPresent(HWND dialog, int id);
bool IsItemVisible(HWND dialog, int id);
LONG_PTR Style(HWND window);

// Clicks a button as a user would. A missing or disabled control fails the
// current test and is not clicked (Wine's BM_CLICK toggles disabled boxes).
// Returns once the click is handled, or after a short while when the click
// opened a modal window.
bool Click(HWND dialog, int id);
// Presses a key in the window: VK_ESCAPE cancels a dialog, VK_F1 asks for
// help on the focused control, VK_RETURN presses the default button.
void PressKey(HWND window, UINT virtualKey);
// The close box of the caption (WM_SYSCOMMAND SC_CLOSE).
void CloseBox(HWND window);

// Message boxes.
const int kMessageBoxTextId = 0xFFFF;
std::string MessageBoxText(HWND box);
// True when the box shows an icon (of any kind: the picture itself lives in
// the other process and cannot be compared from here).
bool MessageBoxHasIcon(HWND box);
bool Answer(HWND box, int id);  // IDOK, IDYES, IDNO, IDCANCEL
// The same for a box that may close itself meanwhile: false, and no failure,
// when the button is gone or disabled.
bool AnswerIfEnabled(HWND box, int id);

// ---- help engine ------------------------------------------------------------

struct HelpRequest {
    UINT command = 0;  // HELP_CONTEXT, HELP_CONTENTS, HELP_QUIT, ...
    DWORD data = 0;    // the context number for HELP_CONTEXT
    std::string file;  // the help file as the caller named it
};

// Stands in for the help engine: a window of class "MS_WINHELP" on its own
// thread that records each request. Keep one alive in every test that can
// call WinHelpA, else Wine starts its own viewer, which hangs without display.
class HelpEngine {
  public:
    HelpEngine();
    ~HelpEngine();
    HelpEngine(const HelpEngine&) = delete;
    HelpEngine& operator=(const HelpEngine&) = delete;

    std::vector<HelpRequest> Requests() const;
    // Waits until at least count requests arrived; false on timeout.
    bool WaitForRequests(size_t count, DWORD timeoutMs = kDefaultWait) const;
    void Clear();

    // Used by the window procedure.
    void Record(const HelpRequest& request);

  private:
    static DWORD WINAPI ThreadMain(void* self);

    mutable std::mutex lock_;
    std::vector<HelpRequest> requests_;
    HANDLE thread_ = nullptr;
    HANDLE ready_ = nullptr;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
};

// ---- registry ---------------------------------------------------------------

// While one lives, the registry functions below work in that view of the
// registry of 64-bit Windows (KEY_WOW64_64KEY or KEY_WOW64_32KEY; 0 is the
// test program's own). A KeyGuard keeps the view it was made in.
class RegistryViewScope {
  public:
    explicit RegistryViewScope(REGSAM view);
    ~RegistryViewScope();
    RegistryViewScope(const RegistryViewScope&) = delete;
    RegistryViewScope& operator=(const RegistryViewScope&) = delete;

  private:
    REGSAM saved_;
};
REGSAM CurrentRegistryView();

// A key tree in canonical text: one line per key (its path relative to the
// dumped key, "[]" for the key itself) followed by its values as
// "name" = type: hex bytes; keys and values sorted case-insensitively.
// The empty text when the key does not exist.
std::string DumpKey(HKEY root, const char* path);
// Deletes a key with all its subkeys; tolerant of a missing key.
void DeleteKeyTree(HKEY root, const char* path);

// Saves a key tree and restores it exactly on destruction (deleting it when it
// did not exist), so a test leaves the registry as it found it.
class KeyGuard {
  public:
    KeyGuard(HKEY root, const char* path);
    ~KeyGuard();
    KeyGuard(const KeyGuard&) = delete;
    KeyGuard& operator=(const KeyGuard&) = delete;

    struct Value {
        std::string name;
        DWORD type = 0;
        std::string bytes;
    };
    struct Node {
        std::vector<Value> values;
        std::map<std::string, Node> children;  // by name as stored
    };

  private:
    HKEY root_;
    std::string path_;
    REGSAM view_;
    std::optional<Node> saved_;  // empty when the key did not exist
};

// A key tree with every value's type and bytes; nothing when the key does not exist.
std::optional<KeyGuard::Node> ReadKeyTree(HKEY root, const char* path);
// Makes the key exactly the tree read before (deleting it for nothing).
void PutKeyTree(HKEY root, const char* path, const std::optional<KeyGuard::Node>& tree);
// The tree in the text of DumpKey.
std::string FormatKeyTree(const KeyGuard::Node& tree);
// One value as DumpKey writes it: "name" = type: hex bytes.
std::string FormatValue(const KeyGuard::Value& value);

}  // namespace harness

#endif
