// The setup, context-items and completion dialogs of the real program, driven
// as a user would: what they show, what they write, and what they leave alone.
#include "harness/harness.h"
#include "registry/registry.h"
#include "resources/resource_ids.h"
#include "setup/setup_options.h"
#include "uninstall/remove_registrations.h"
#include "e2e/touched_keys.h"
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using harness::CheckState;
using harness::Click;
using harness::Installation;
using harness::IsItemEnabled;
using harness::IsItemPresent;
using harness::Program;

const DWORD kRunLimit = 30000;
const DWORD kQuietPause = 1500;
const char kDialogClass[] = "#32770";
const char kSettingsPath[] = "Software\\Vexlor";
const char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe";
const char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver";
const char kServerClassKey[] = "CLSID\\{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}";
const int kFirstOptionBox = IDC_FIRST_ARCHIVE_BOX;
const int kLastOptionBox = IDC_MENU_ICONS;
const int kLastMenuItemBox = IDC_FIRST_MENU_ITEM + 10;

struct KeyName {
    HKEY root;
    const char* path;
};

// Everything a confirmed setup writes, or that a test presets.
const KeyName kSetupKeys[] = {
    {HKEY_CURRENT_USER, kSettingsPath},
    {HKEY_LOCAL_MACHINE, kAppPathKey},
    {HKEY_LOCAL_MACHINE, kUninstallKey},
    {HKEY_CLASSES_ROOT, ".iso"},
    {HKEY_CLASSES_ROOT, ".vxa"},
    {HKEY_CLASSES_ROOT, ".zip"},
    {HKEY_CLASSES_ROOT, "Vexlor"},
    {HKEY_CLASSES_ROOT, "Vexlor.ZIP"},
    {HKEY_CLASSES_ROOT, "Vexlor.REV"},
    {HKEY_CLASSES_ROOT, ".rev"},
    {HKEY_CLASSES_ROOT, "Applications\\Vexlor.exe"},
    {HKEY_LOCAL_MACHINE, "Software\\Vexlor"},
    {HKEY_CLASSES_ROOT, kServerClassKey},
    // The shell extension's hooks under the system classes are emptied, never deleted.
    {HKEY_CLASSES_ROOT, "*\\shellex"},
    {HKEY_CLASSES_ROOT, "Folder\\shellex"},
    {HKEY_CLASSES_ROOT, "Drive\\shellex"},
    {HKEY_CLASSES_ROOT, "Directory\\shellex"},
};

std::string RegistryState() {
    std::string state;
    for (const KeyName& key : kSetupKeys) {
        state += key.path + std::string(":\n") + harness::DumpKey(key.root, key.path);
    }
    return state;
}

// Starts from no saved choices and leaves the registry as it was: whatever a
// confirmed setup registered is removed the way the uninstall removes it, then
// the guarded keys are restored.
class CleanRegistry {
  public:
    CleanRegistry() {
        for (const KeyName& key : kSetupKeys) {
            guards_.emplace_back(new harness::KeyGuard(key.root, key.path));
        }
        // Where 64-bit Explorer reads it, whatever the bitness of this program.
        harness::RegistryViewScope view(KEY_WOW64_64KEY);
        guards_.emplace_back(
            new harness::KeyGuard(HKEY_LOCAL_MACHINE, "Software\\RegisteredApplications"));
        harness::DeleteKeyTree(HKEY_CURRENT_USER, kSettingsPath);
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, ".iso");
    }
    ~CleanRegistry() { RemoveRegistrations(); }

  private:
    std::vector<std::unique_ptr<harness::KeyGuard>> guards_;
};

std::string InstallationName(const char* what) {
    return std::string("ui ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

bool IsSetupDialog(HWND window) {
    return IsItemPresent(window, IDC_CONTEXT_ITEMS);
}
bool IsContextItemsDialog(HWND window) {
    return IsItemPresent(window, IDC_FIRST_MENU_ITEM);
}
// The setup dialog has a control 5107 too, and stays visible while a confirmation runs.
bool IsDoneDialog(HWND window) {
    return IsItemPresent(window, IDC_THANKS) && !IsSetupDialog(window);
}

// One run of "uninstall.exe /setup" in a fresh installation.
class SetupRun {
  public:
    explicit SetupRun(const char* name, const char* arguments = "/setup")
        : installation(InstallationName(name)) {
        installation.WriteStubVexlor();
        arguments_ = arguments;
    }
    // In the installation's folder unless directory names another.
    void Start(const Program::Options& options = Program::Options()) {
        program.reset(new Program(installation.ProgramPath(), arguments_,
                                  directory.empty() ? installation.Folder() : directory, options));
        ASSERT_TRUE(program->Started());
    }
    HWND Wait(bool (*kind)(HWND)) {
        HWND window =
            harness::WaitForWindow(program->Id(), kDialogClass, harness::kDefaultWait, kind);
        EXPECT_NE(nullptr, window);
        return window;
    }
    HWND SetupDialog() { return Wait(IsSetupDialog); }
    HWND OpenContextItems(HWND setup) {
        Click(setup, IDC_CONTEXT_ITEMS);
        return Wait(IsContextItemsDialog);
    }
    bool Ends() {
        std::optional<DWORD> code = program->WaitForExit(kRunLimit);
        return code.has_value() && *code == 0;
    }

    Installation installation;
    std::unique_ptr<Program> program;
    std::string directory;

  private:
    const char* arguments_;
};

DWORD MenuItem(const char* name) {
    return GetSettingDword("Setup\\MenuItems", name, 99);
}

std::vector<int> CheckStates(HWND dialog, int first, int last) {
    std::vector<int> states;
    for (int id = first; id <= last; ++id) {
        states.push_back(CheckState(dialog, id));
    }
    return states;
}

struct DefaultsCase {
    const char* name;
    const char* isoOwner;  // nullptr: no ".iso" key
    int isoState;
};

TEST(SetupDialogTest, FirstSetupShowsTheDefaults) {
    const DefaultsCase cases[] = {
        {"no owner of iso", nullptr, BST_CHECKED},
        {"another owner of iso", "OtherIsoTool", BST_UNCHECKED},
        {"iso owned by Vexlor", "Vexlor", BST_CHECKED},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        if (c.isoOwner != nullptr) {
            SetRegString(HKEY_CLASSES_ROOT, ".iso", "", c.isoOwner);
        }
        SetupRun run("defaults");
        run.Start();
        HWND setup = run.SetupDialog();
        ASSERT_NE(nullptr, setup);
        for (int id = IDC_FIRST_ARCHIVE_BOX; id <= IDC_LAST_ARCHIVE_BOX; ++id) {
            SCOPED_TRACE(id);
            int expected = id == IDC_FIRST_ARCHIVE_BOX + 12 ? c.isoState : BST_CHECKED;
            EXPECT_EQ(expected, CheckState(setup, id));
        }
        EXPECT_EQ(BST_UNCHECKED, CheckState(setup, IDC_DESKTOP_LINK));
        EXPECT_EQ(BST_UNCHECKED, CheckState(setup, IDC_STARTMENU_LINK));
        EXPECT_EQ(BST_CHECKED, CheckState(setup, IDC_PROGRAM_GROUP));
        EXPECT_EQ(BST_CHECKED, CheckState(setup, IDC_SHELL_EXTENSION));
        EXPECT_EQ(BST_UNCHECKED, CheckState(setup, IDC_CASCADED_MENU));
        EXPECT_EQ(BST_CHECKED, CheckState(setup, IDC_MENU_ICONS));
        EXPECT_TRUE(IsItemEnabled(setup, IDC_CASCADED_MENU));
        EXPECT_TRUE(IsItemEnabled(setup, IDC_MENU_ICONS));
        harness::PressKey(setup, VK_ESCAPE);
        EXPECT_TRUE(run.Ends());
    }
}

TEST(SetupDialogTest, ExplorerIntegrationBoxEnablesItsSettingsWithoutUncheckingThem) {
    CleanRegistry registry;
    SetSettingDword("Setup", "ShellExt", 0);
    SetSettingDword("Setup", "CascadedMenu", 1);
    SetSettingDword("Setup", "MenuIcons", 0);
    SetupRun run("shell box");
    run.Start();
    HWND setup = run.SetupDialog();
    ASSERT_NE(nullptr, setup);
    EXPECT_FALSE(IsItemEnabled(setup, IDC_CASCADED_MENU));
    EXPECT_FALSE(IsItemEnabled(setup, IDC_MENU_ICONS));
    Click(setup, IDC_SHELL_EXTENSION);
    EXPECT_TRUE(IsItemEnabled(setup, IDC_CASCADED_MENU));
    EXPECT_TRUE(IsItemEnabled(setup, IDC_MENU_ICONS));
    Click(setup, IDC_SHELL_EXTENSION);
    EXPECT_FALSE(IsItemEnabled(setup, IDC_CASCADED_MENU));
    EXPECT_FALSE(IsItemEnabled(setup, IDC_MENU_ICONS));
    EXPECT_EQ(BST_CHECKED, CheckState(setup, IDC_CASCADED_MENU));
    EXPECT_EQ(BST_UNCHECKED, CheckState(setup, IDC_MENU_ICONS));
    harness::PressKey(setup, VK_ESCAPE);
    EXPECT_TRUE(run.Ends());
}

TEST(SetupDialogTest, SelectAllChecksTheArchiveTypesOnly) {
    CleanRegistry registry;
    SetSettingDword("Setup\\.zip", "Set", 0);
    SetSettingDword("Setup\\.z", "Set", 0);
    SetSettingDword("Setup\\Links", "Programs", 0);
    SetSettingDword("Setup", "MenuIcons", 0);
    SetupRun run("select all");
    run.Start();
    HWND setup = run.SetupDialog();
    ASSERT_NE(nullptr, setup);
    std::vector<int> others = CheckStates(setup, IDC_DESKTOP_LINK, IDC_MENU_ICONS);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        Click(setup, IDC_SELECT_ALL);
        for (int id = IDC_FIRST_ARCHIVE_BOX; id <= IDC_LAST_ARCHIVE_BOX; ++id) {
            EXPECT_EQ(BST_CHECKED, CheckState(setup, id)) << id;
        }
        EXPECT_EQ(others, CheckStates(setup, IDC_DESKTOP_LINK, IDC_MENU_ICONS));
    }
    harness::CloseBox(setup);
    EXPECT_TRUE(run.Ends());
}

enum class Closing { Escape, CloseBox, Button };

void Close(HWND dialog, Closing closing) {
    switch (closing) {
        case Closing::Escape:
            harness::PressKey(dialog, VK_ESCAPE);
            break;
        case Closing::CloseBox:
            harness::CloseBox(dialog);
            break;
        case Closing::Button:
            Click(dialog, IDOK);
            break;
    }
}

struct ClosingCase {
    const char* name;
    Closing closing;
};

// A cancelled setup writes nothing, and no completion dialog waits for the user.
TEST(SetupDialogTest, CancelWritesNothing) {
    const ClosingCase cases[] = {{"escape", Closing::Escape}, {"close box", Closing::CloseBox}};
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        SetSettingDword("Setup\\.zip", "Set", 7);
        std::string before = RegistryState();
        SetupRun run("cancel");
        run.Start();
        HWND setup = run.SetupDialog();
        ASSERT_NE(nullptr, setup);
        Click(setup, IDC_SELECT_ALL);
        Click(setup, IDC_DESKTOP_LINK);
        Close(setup, c.closing);
        EXPECT_TRUE(run.Ends());
        EXPECT_EQ(before, RegistryState());
        EXPECT_FALSE(run.installation.Exists("vxanew.dat"));
    }
}

// Confirming saves and applies the choices and writes the uninstall entry; the
// completion dialog then shows the installation folder and closes every way.
TEST(SetupDialogTest, ConfirmAppliesAndShowsTheCompletionDialog) {
    const ClosingCase cases[] = {
        {"finish button", Closing::Button},
        {"escape", Closing::Escape},
        {"close box", Closing::CloseBox},
    };
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        harness::HelpEngine help;
        SetSettingDword("Setup\\Links", "Programs", 0);
        SetSettingDword("Setup\\.cab", "Set", 7);
        SetupRun run("confirm");
        run.Start();
        HWND setup = run.SetupDialog();
        ASSERT_NE(nullptr, setup);
        Click(setup, IDC_FIRST_ARCHIVE_BOX + 1);
        Click(setup, IDOK);
        HWND done = run.Wait(IsDoneDialog);
        ASSERT_NE(nullptr, done);
        EXPECT_EQ(run.installation.Folder(), harness::ItemText(done, IDC_INSTALL_FOLDER));

        EXPECT_EQ(0u, GetSettingDword("Setup\\.zip", "Set", 99));
        EXPECT_EQ(1u, GetSettingDword("Setup\\.cab", "Set", 99));
        EXPECT_EQ(0u, GetSettingDword("Setup\\Links", "Programs", 99));
        EXPECT_EQ(1u, GetSettingDword("Setup", "ShellExt", 99));
        char text[1024];
        GetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", text, "", sizeof(text));
        EXPECT_NE(std::string::npos, std::string(text).find(run.installation.ProgramPath()));
        GetRegString(HKEY_LOCAL_MACHINE, kAppPathKey, "Path", text, "", sizeof(text));
        EXPECT_EQ(run.installation.Folder(), text);
        GetRegString(HKEY_CLASSES_ROOT, ".vxa", "", text, "", sizeof(text));
        EXPECT_STREQ("Vexlor", text);

        // The completion dialog has no help topic.
        harness::PressKey(done, VK_F1);
        Sleep(kQuietPause / 3);
        EXPECT_TRUE(help.Requests().empty());
        Close(done, c.closing);
        EXPECT_TRUE(run.Ends());
    }
}

std::string ClassesText(const std::string& key, const char* value = "") {
    char text[1024];
    GetRegString(HKEY_CLASSES_ROOT, key.c_str(), value, text, "", sizeof(text));
    return text;
}

// In an installation folder with blanks, the program path of each open command stays one
// quoted argument and the shell extension's server path is written as it stands (COM takes
// it whole); the descriptions and the display name follow the language file.
TEST(SetupDialogTest, ConfirmedSetupWritesPathsWithBlanksAndTranslatedTexts) {
    CleanRegistry registry;
    SetSettingDword("Setup\\Links", "Programs", 0);
    SetupRun run("paths and texts", "/setup /s");
    ASSERT_NE(std::string::npos, run.installation.Folder().find(' '));
    ASSERT_TRUE(run.installation.WriteFile("vxaext.dll", "stands in for the shell extension"));
    // Keys of messages 5101, 5109, 5110 and 5111.
    ASSERT_TRUE(run.installation.WriteFile("uninstall.lng",
                                           "***messages***\r\n"
                                           "3620685e=\"Test archive manager\"\r\n"
                                           "5626720f=\"Test archive\"\r\n"
                                           "cb5bd879=\"Test ZIP archive\"\r\n"
                                           "93992f95=\"Test recovery volume\"\r\n"));
    run.Start();
    EXPECT_TRUE(run.Ends());

    const std::string command = "\"" + run.installation.Folder() + "\\Vexlor.exe\" \"%1\"";
    const struct {
        const char* progId;
        const char* description;
    } progIds[] = {
        {"Vexlor", "Test archive"},
        {"Vexlor.ZIP", "Test ZIP archive"},
        {"Vexlor.REV", "Test recovery volume"},
    };
    for (const auto& p : progIds) {
        SCOPED_TRACE(p.progId);
        EXPECT_EQ(p.description, ClassesText(p.progId));
        EXPECT_EQ(command, ClassesText(std::string(p.progId) + "\\shell\\open\\command"));
    }
    EXPECT_EQ(run.installation.Folder() + "\\vxaext.dll",
              ClassesText(std::string(kServerClassKey) + "\\InProcServer32"));
    char text[1024];
    GetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", text, "", sizeof(text));
    EXPECT_STREQ("Test archive manager", text);
}

// "Vexlor.exe" is started by its quoted path: with a folder holding blanks, a
// planted "Program.exe" above it never starts, and no argument is handed over.
TEST(DoneDialogTest, RunVexlorStartsTheProgramByItsQuotedPath) {
    CleanRegistry registry;
    SetSettingDword("Setup\\Links", "Programs", 0);
    SetupRun run("run vexlor");
    std::string planted = run.installation.Root() + "\\Program.exe";
    ASSERT_TRUE(
        CopyFileA((harness::FixtureFolder() + "\\Vexlor.exe").c_str(), planted.c_str(), FALSE));
    run.Start();
    HWND setup = run.SetupDialog();
    ASSERT_NE(nullptr, setup);
    Click(setup, IDOK);
    HWND done = run.Wait(IsDoneDialog);
    ASSERT_NE(nullptr, done);
    harness::HelpEngine help;
    Click(done, IDC_READ_HELP);
    ASSERT_TRUE(help.WaitForRequests(1));
    EXPECT_EQ(static_cast<UINT>(HELP_FINDER), help.Requests()[0].command);
    EXPECT_EQ(run.installation.PathOf("vexlor.hlp"), help.Requests()[0].file);
    Click(done, IDC_RUN_VEXLOR);
    EXPECT_TRUE(harness::WaitUntil([&] { return run.installation.Exists("Vexlor.started"); }));
    EXPECT_EQ("", harness::ReadFileBytes(run.installation.PathOf("Vexlor.started")));
    EXPECT_FALSE(harness::PathExists(run.installation.Root() + "\\Vexlor.started"));
    Click(done, IDOK);
    EXPECT_TRUE(run.Ends());
}

// Wine's own processes, which Wine starts under whichever program first needs
// them: the menu builder for every shortcut saved, the desktop for the first
// window, the service manager and its services.
const char* const kWineProcesses[] = {
    "winemenubuilder.exe", "explorer.exe", "services.exe", "winedevice.exe",
    "plugplay.exe",        "svchost.exe",  "rpcss.exe"};

bool IsWineProcess(const char* name) {
    return std::any_of(std::begin(kWineProcesses), std::end(kWineProcesses),
                       [name](const char* wine) { return _stricmp(name, wine) == 0; });
}

// The programs a process started that still run, but for Wine's own.
std::vector<std::string> ChildPrograms(DWORD parent) {
    std::vector<std::string> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parent && !IsWineProcess(entry.szExeFile)) {
            children.push_back(entry.szExeFile);
        }
    }
    CloseHandle(snapshot);
    return children;
}

// What a stub "Vexlor.exe" recorded beside itself of its last start.
class StubRecord {
  public:
    explicit StubRecord(const std::string& folder)
        : folder_(folder),
          marker_(folder + "\\Vexlor.started"),
          parent_(folder + "\\Vexlor.parent") {}
    const std::string& Folder() const { return folder_; }

    // The command line of the last start, once it is written; "" when nothing started.
    std::string Opened() const {
        harness::WaitUntil([&] { return !harness::ReadFileBytes(marker_).empty(); });
        return harness::ReadFileBytes(marker_);
    }
    // What the last one recorded of the process that started it.
    std::string Parent() const { return harness::ReadFileBytes(parent_); }
    bool NothingOpened() const {
        Sleep(kQuietPause);
        return !harness::PathExists(marker_);
    }
    void Clear() const {
        DeleteFileA(marker_.c_str());
        DeleteFileA(parent_.c_str());
    }

  private:
    std::string folder_;
    std::string marker_;
    std::string parent_;
};

// Stands in for the programs the shell opens web addresses, documents, folders and the
// settings' addresses with: a stub "Vexlor.exe" in a folder of its own records its start,
// with its command line.
class ShellStandIn : public StubRecord {
  public:
    explicit ShellStandIn(const Installation& installation)
        : StubRecord(installation.Root() + "\\opener") {
        for (const char* key : kOpenedClasses) {
            guards_.emplace_back(new harness::KeyGuard(HKEY_CLASSES_ROOT, key));
        }
        EXPECT_TRUE(harness::MakeFolders(Folder()));
        std::string stub = Folder() + "\\Vexlor.exe";
        EXPECT_TRUE(
            CopyFileA((harness::FixtureFolder() + "\\Vexlor.exe").c_str(), stub.c_str(), FALSE));
        std::string command = "\"" + stub + "\" \"%1\"";
        // Without its DDE entry, a folder is opened by the command alone.
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, "Folder\\shell\\open");
        for (const char* key : {"http", "https", "Folder", kDocumentClass, kSettings}) {
            SetRegString(HKEY_CLASSES_ROOT, (std::string(key) + "\\shell\\open\\command").c_str(),
                         "", command.c_str());
        }
        // The settings' addresses are the system's own protocol, which Wine lacks.
        SetRegString(HKEY_CLASSES_ROOT, kSettings, "URL Protocol", "");
        SetRegString(HKEY_CLASSES_ROOT, ".txt", "", kDocumentClass);
        SetRegString(HKEY_CLASSES_ROOT, ".htm", "", kDocumentClass);
    }

  private:
    static constexpr const char* kDocumentClass = "VexlorTest.Document";
    static constexpr const char* kSettings = "ms-settings";
    static constexpr const char* kOpenedClasses[] = {
        "http", "https", "Folder\\shell\\open", ".txt", ".htm", kDocumentClass, kSettings};

    std::vector<std::unique_ptr<harness::KeyGuard>> guards_;
};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

HWND ConfirmSetup(SetupRun& run, const Program::Options& options = Program::Options()) {
    run.Start(options);
    HWND setup = run.SetupDialog();
    if (setup == nullptr) {
        return nullptr;
    }
    Click(setup, IDOK);
    return run.Wait(IsDoneDialog);
}

// The licence text and the price list are opened by their full paths in the installation
// folder; the home page button opens the address of message 5112.
TEST(DoneDialogTest, ButtonsOpenTheirFiles) {
    CleanRegistry registry;
    SetSettingDword("Setup\\Links", "Programs", 0);
    SetupRun run("open files");
    ASSERT_TRUE(run.installation.WriteFile("license.txt", "licence"));
    ASSERT_TRUE(run.installation.WriteFile("order.htm", "<p>prices</p>"));
    ShellStandIn shell(run.installation);
    HWND done = ConfirmSetup(run);
    ASSERT_NE(nullptr, done);
    const struct {
        int button;
        std::string opened;
    } cases[] = {
        {IDC_VIEW_LICENSE, Quoted(run.installation.Folder() + "\\license.txt")},
        {IDC_PRICE_LIST, Quoted(run.installation.Folder() + "\\order.htm")},
        {IDC_HOME_PAGE, Quoted("https://www.vexlor.example/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Click(done, c.button);
        EXPECT_EQ(c.opened, shell.Opened());
        shell.Clear();
    }
    Click(done, IDOK);
    EXPECT_TRUE(run.Ends());
    EXPECT_TRUE(shell.NothingOpened());
}

// A text as a language file writes it: "\n" in "C:\notes" would be a line feed.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

struct HomePageCase {
    const char* name;
    std::string address;  // the translation of message 5112
    bool opened;
};

// A language file can set the home page to anything; only a web address is opened. The
// addresses that must stay unopened name the stand-in, whose start would show.
TEST(DoneDialogTest, HomePageOpensOnlyWebAddresses) {
    std::string stub =
        "C:\\vexlor tests\\" + InstallationName("home page") + "\\opener\\Vexlor.exe";
    std::string stubUrl = "file:///" + stub;
    std::replace(stubUrl.begin(), stubUrl.end(), '\\', '/');
    const HomePageCase cases[] = {
        {"https", "https://www.vexlor.example/", true},
        {"upper-case http", "HTTP://WWW.VEXLOR.EXAMPLE/", true},
        {"file address", stubUrl, false},
        {"program path", stub, false},
        {"command", "cmd /c " + Quoted(stub), false},
        {"no scheme", "www.vexlor.example", false},
    };
    for (const HomePageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        SetSettingDword("Setup\\Links", "Programs", 0);
        SetupRun run("home page");
        ASSERT_EQ(stub, run.installation.Root() + "\\opener\\Vexlor.exe");
        // The key of message 5112, "https://www.vexlor.example/".
        ASSERT_TRUE(run.installation.WriteFile(
            "uninstall.lng", "***messages***\r\n2e534be6=\"" + Escaped(c.address) + "\"\r\n"));
        ShellStandIn shell(run.installation);
        HWND done = ConfirmSetup(run);
        ASSERT_NE(nullptr, done);
        Click(done, IDC_HOME_PAGE);
        if (c.opened) {
            EXPECT_EQ(Quoted(c.address), shell.Opened());
        } else {
            EXPECT_TRUE(shell.NothingOpened()) << shell.Opened();
            EXPECT_EQ(std::vector<std::string>(), ChildPrograms(run.program->Id()));
        }
        Click(done, IDOK);
        EXPECT_TRUE(run.Ends());
    }
}

// A confirmed setup that is not silent opens the new program group once the completion
// dialog has closed.
TEST(SetupDialogTest, ConfirmedSetupOpensTheProgramGroup) {
    CleanRegistry registry;
    SetupRun run("program group");
    ShellStandIn shell(run.installation);
    HWND done = ConfirmSetup(run);
    ASSERT_NE(nullptr, done);
    EXPECT_TRUE(shell.NothingOpened());
    Click(done, IDOK);
    EXPECT_TRUE(run.Ends());
    EXPECT_EQ(Quoted(uninstall_test::SetupGroup()), shell.Opened());
}

// The limited twin of this process's token: an administrator's token without
// its rights, as the user's desktop and programs run on Windows with the consent
// prompt on. Under Wine every process has a full token with such a twin.
class LimitedTwin {
  public:
    LimitedTwin() {
        HANDLE own = nullptr;
        TOKEN_LINKED_TOKEN linked = {};
        DWORD length = 0;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own) &&
            GetTokenInformation(own, TokenLinkedToken, &linked, sizeof(linked), &length)) {
            DuplicateTokenEx(linked.LinkedToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation,
                             TokenPrimary, &token_);
            CloseHandle(linked.LinkedToken);
        }
        if (own != nullptr) {
            CloseHandle(own);
        }
        EXPECT_NE(nullptr, token_) << "no limited twin, error " << GetLastError();
    }
    ~LimitedTwin() {
        if (token_ != nullptr) {
            CloseHandle(token_);
        }
    }
    LimitedTwin(const LimitedTwin&) = delete;
    LimitedTwin& operator=(const LimitedTwin&) = delete;
    HANDLE Token() const { return token_; }

  private:
    HANDLE token_ = nullptr;
};

struct StarterCase {
    const char* name;
    bool limitedTwin;  // the program runs with it, not with the full token
    const char* starter;
};

// Who started a stub, from what it recorded ("<process number> <program>"): "the
// program" itself, or the program of another process. The program may have
// ended by the time its last start looks for it.
std::string Starter(const std::string& parent, DWORD program) {
    if (strtoul(parent.c_str(), nullptr, 10) == program) {
        return "the program";
    }
    return parent.substr(parent.find(' ') + 1);
}

// What the setup starts and opens for the user (Vexlor, the licence, the price
// list, the home page, then the program group) runs as the user: where the
// program runs with a full token that has a limited twin, the desktop's shell
// (explorer.exe) starts each, never the program with its administrator rights.
// Run with that twin itself, or on the 9x family, the program starts them.
TEST(StartForUserTest, WhatTheSetupOpensRunsAsTheUser) {
    const bool nt = harness::CurrentFamily() == harness::Family::Nt;
    const StarterCase cases[] = {
        {"full token with a limited twin", false, nt ? "explorer.exe" : "the program"},
        {"the limited twin", true, "the program"},
    };
    for (const StarterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        SetupRun run("as the user");
        ASSERT_TRUE(run.installation.WriteFile("license.txt", "licence"));
        ASSERT_TRUE(run.installation.WriteFile("order.htm", "<p>prices</p>"));
        ShellStandIn shell(run.installation);
        LimitedTwin twin;
        Program::Options options;
        options.token = c.limitedTwin ? twin.Token() : nullptr;
        HWND done = ConfirmSetup(run, options);
        ASSERT_NE(nullptr, done);

        Click(done, IDC_RUN_VEXLOR);
        EXPECT_TRUE(harness::WaitUntil([&] { return run.installation.Exists("Vexlor.started"); }));
        const DWORD program = run.program->Id();
        EXPECT_EQ(
            c.starter,
            Starter(harness::ReadFileBytes(run.installation.PathOf("Vexlor.parent")), program));
        const struct {
            int button;
            std::string opened;
        } buttons[] = {
            {IDC_VIEW_LICENSE, Quoted(run.installation.PathOf("license.txt"))},
            {IDC_PRICE_LIST, Quoted(run.installation.PathOf("order.htm"))},
            {IDC_HOME_PAGE, Quoted("https://www.vexlor.example/")},
        };
        for (const auto& button : buttons) {
            SCOPED_TRACE(button.button);
            Click(done, button.button);
            EXPECT_EQ(button.opened, shell.Opened());
            EXPECT_EQ(c.starter, Starter(shell.Parent(), program));
            shell.Clear();
        }
        Click(done, IDOK);
        EXPECT_TRUE(run.Ends());
        EXPECT_EQ(Quoted(uninstall_test::SetupGroup()), shell.Opened());
        EXPECT_EQ(c.starter, Starter(shell.Parent(), program));
    }
}

// Stands in for the system folder's control.exe: the stub "Vexlor.exe" takes its place and
// records each start beside itself, the arguments as its command line. Wine starts its own
// program of that name unless told to prefer the file. Wine's own is kept beside the stand-in,
// where a test that was cut off leaves it too.
class ControlPanelStandIn : public StubRecord {
  public:
    ControlPanelStandIn()
        : StubRecord(uninstall_test::SystemFolder()), overrides_(HKEY_CURRENT_USER, kOverrides) {
        for (const std::string& folder : Folders()) {
            const std::string program = folder + "\\control.exe";
            const std::string kept = folder + "\\" + kKeptName;
            if (!harness::PathExists(kept)) {
                EXPECT_TRUE(CopyFileA(program.c_str(), kept.c_str(), TRUE)) << kept;
            }
            EXPECT_TRUE(CopyFileA((harness::FixtureFolder() + "\\Vexlor.exe").c_str(),
                                  program.c_str(), FALSE))
                << program;
        }
        // Under HKEY_CURRENT_USER the program's registry functions take its settings key.
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_CURRENT_USER, kOverrides, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr));
        const char order[] = "native,builtin";
        RegSetValueExA(key, "control.exe", 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                       sizeof(order));
        RegCloseKey(key);
        Clear();
    }
    ~ControlPanelStandIn() {
        Clear();
        for (const std::string& folder : Folders()) {
            EXPECT_TRUE(MoveFileExA((folder + "\\" + kKeptName).c_str(),
                                    (folder + "\\control.exe").c_str(), MOVEFILE_REPLACE_EXISTING))
                << folder;
        }
    }
    // No control.exe at all, until the stand-in ends.
    void TakeAway() const {
        for (const std::string& folder : Folders()) {
            EXPECT_TRUE(DeleteFileA((folder + "\\control.exe").c_str())) << folder;
        }
    }
    ControlPanelStandIn(const ControlPanelStandIn&) = delete;
    ControlPanelStandIn& operator=(const ControlPanelStandIn&) = delete;

  private:
    static constexpr const char* kOverrides = "Software\\Wine\\DllOverrides";
    static constexpr const char* kKeptName = "control_wine.exe";

    // The test's system folder and, for a 32-bit test on 64-bit Windows, the 64-bit one, where
    // the desktop's shell takes the program from.
    static std::vector<std::string> Folders() {
        std::vector<std::string> folders = {uninstall_test::SystemFolder()};
        BOOL wow64 = FALSE;
        char windows[MAX_PATH];
        if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64 &&
            GetWindowsDirectoryA(windows, sizeof(windows)) > 0) {
            folders.push_back(std::string(windows) + "\\Sysnative");
        }
        return folders;
    }

    harness::KeyGuard overrides_;
};

// The system's version and build for every program that Wine gives no version of its own,
// from the values that Wine reads them from: Wine 8 has no name for Windows 11.
class SystemVersion {
  public:
    SystemVersion(const char* version, const char* build) {
        for (Value& value : values_) {
            char text[64] = "";
            value.existed =
                GetRegString(HKEY_LOCAL_MACHINE, kKey, value.name, text, "", sizeof(text));
            value.saved = text;
        }
        SetRegString(HKEY_LOCAL_MACHINE, kKey, values_[0].name, version);
        SetRegString(HKEY_LOCAL_MACHINE, kKey, values_[1].name, build);
    }
    ~SystemVersion() {
        for (const Value& value : values_) {
            if (value.existed) {
                SetRegString(HKEY_LOCAL_MACHINE, kKey, value.name, value.saved.c_str());
            } else {
                DeleteRegValue(HKEY_LOCAL_MACHINE, kKey, value.name);
            }
        }
    }
    SystemVersion(const SystemVersion&) = delete;
    SystemVersion& operator=(const SystemVersion&) = delete;

  private:
    static constexpr const char* kKey = "Software\\Microsoft\\Windows NT\\CurrentVersion";
    struct Value {
        const char* name;
        bool existed;
        std::string saved;
    };
    Value values_[2] = {{"CurrentVersion", false, ""}, {"CurrentBuildNumber", false, ""}};
};

// Alt and the letter of a control's access key, as the dialog's own message loop sees them.
void PressAccessKey(HWND dialog, char letter) {
    const LPARAM kAltDown = 1 << 29;
    PostMessageA(GetDlgItem(dialog, IDOK), WM_SYSCHAR, letter, kAltDown);
}

void UncheckArchiveTypes(HWND setup) {
    for (int id = IDC_FIRST_ARCHIVE_BOX; id <= IDC_LAST_ARCHIVE_BOX; ++id) {
        if (CheckState(setup, id) == BST_CHECKED) {
            Click(setup, id);
        }
    }
}

// The Control Panel's arguments that open its page of Vexlor's associations.
const char kAssociationsPage[] =
    "/name Microsoft.DefaultPrograms /page pageDefaultProgram\\pageAdvancedSettings"
    "?pszAppName=Vexlor";

struct NotStartedCase {
    const char* name;
    const char* version;  // as Wine names it; null: the prefix's own
    int button;
    bool controlPanel;  // the Control Panel is missing, not Vexlor
};

// Where the desktop's shell cannot start a program for the user, nothing else
// starts it: the log says so, and the user is told what to open, with its arguments.
TEST(StartForUserTest, WhatTheShellCannotStartIsNamedForTheUser) {
    if (harness::CurrentFamily() != harness::Family::Nt) {
        GTEST_SKIP() << "the 9x family starts it itself";
    }
    const NotStartedCase cases[] = {
        {"Vexlor", nullptr, IDC_RUN_VEXLOR, false},
        {"the page of default programs", "win8", IDC_DEFAULT_PROGRAMS, true},
    };
    for (const NotStartedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        SetSettingDword("Setup\\Links", "Programs", 0);
        // The log lands in the current folder, the installation's.
        SetupRun run("not started", "/setup /log=run.log");
        const std::string log = run.installation.PathOf("run.log");
        ControlPanelStandIn controlPanel;
        harness::SetProgramVersion("uninstall.exe", c.version);
        std::string named;
        if (c.controlPanel) {
            controlPanel.TakeAway();
            named = controlPanel.Folder() + "\\control.exe " + kAssociationsPage;
        } else {
            ASSERT_TRUE(DeleteFileA(run.installation.PathOf("Vexlor.exe").c_str()));
            named = run.installation.PathOf("Vexlor.exe");
        }
        HWND done = ConfirmSetup(run);
        ASSERT_NE(nullptr, done);
        Click(done, c.button);
        // A message box; the dialogs have static texts of that id too.
        HWND box = harness::WaitForWindow(
            run.program->Id(), kDialogClass, harness::kDefaultWait, [](HWND window) {
                return IsItemPresent(window, harness::kMessageBoxTextId) && !IsDoneDialog(window) &&
                       !IsSetupDialog(window);
            });
        ASSERT_NE(nullptr, box);
        std::string expected = uninstall_test::MessageText(MSG_START_BY_HAND);
        expected.replace(expected.find("%s"), 2, named);
        EXPECT_EQ(expected, harness::MessageBoxText(box));
        harness::Answer(box, IDOK);
        ASSERT_TRUE(harness::WaitForWindowGone(box));
        Click(done, IDOK);
        EXPECT_TRUE(run.Ends());
        EXPECT_NE(std::string::npos, harness::ReadFileBytes(log).find(
                                         "not started    " + named +
                                         " (the desktop's shell cannot start it for the user)"))
            << harness::ReadFileBytes(log);
    }
}

enum class Press { Button, AccessKey };

struct DefaultsPageCase {
    const char* name;
    const char* version;  // as Wine names it; null: Windows 11, from the system's values
    bool typesTaken;
    bool limitedTwin;  // the program runs with it, not with the full token
    Press press;
    const char* address;       // the settings' address opened, quoted; null: none
    const char* controlPanel;  // control.exe's arguments; null: not started
    const char* starter;
};

// From Windows 8 on, after a setup that took a type, the completion dialog offers Windows'
// own page of default programs, where each user makes Vexlor the program of a type: on 8 and
// 8.1 the Control Panel's page of Vexlor's associations, on 10 the settings' page, on 11 that
// page at Vexlor's entry. The desktop's user opens it, as whatever else the dialog starts. A
// hidden button answers no access key either.
TEST(DoneDialogTest, DefaultProgramsPageFollowsTheSystem) {
    if (harness::CurrentFamily() != harness::Family::Nt) {
        GTEST_SKIP() << "each case sets the version that Wine shows the program";
    }
    const DefaultsPageCase cases[] = {
        {"Windows 98", "win98", true, false, Press::AccessKey, nullptr, nullptr, ""},
        {"Windows 7", "win7", true, false, Press::AccessKey, nullptr, nullptr, ""},
        {"Windows 8", "win8", true, false, Press::Button, nullptr, kAssociationsPage,
         "explorer.exe"},
        {"Windows 8.1", "win81", true, false, Press::Button, nullptr, kAssociationsPage,
         "explorer.exe"},
        {"Windows 8.1 as the limited twin", "win81", true, true, Press::Button, nullptr,
         kAssociationsPage, "the program"},
        {"Windows 10", "win10", true, false, Press::Button, "\"ms-settings:defaultapps\"", nullptr,
         "explorer.exe"},
        {"Windows 10 by the access key", "win10", true, false, Press::AccessKey,
         "\"ms-settings:defaultapps\"", nullptr, "explorer.exe"},
        {"Windows 10, no type taken", "win10", false, false, Press::AccessKey, nullptr, nullptr,
         ""},
        {"Windows 11", nullptr, true, false, Press::Button,
         "\"ms-settings:defaultapps?registeredAppMachine=Vexlor\"", nullptr, "explorer.exe"},
    };
    for (const DefaultsPageCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        SetSettingDword("Setup\\Links", "Programs", 0);
        SetupRun run("defaults page");
        ShellStandIn shell(run.installation);
        ControlPanelStandIn controlPanel;
        harness::SetProgramVersion("uninstall.exe", c.version);
        std::unique_ptr<SystemVersion> windows11;
        if (c.version == nullptr) {
            windows11.reset(new SystemVersion("10.0", "22000"));
        }
        LimitedTwin twin;
        Program::Options options;
        options.token = c.limitedTwin ? twin.Token() : nullptr;
        run.Start(options);
        HWND setup = run.SetupDialog();
        ASSERT_NE(nullptr, setup);
        if (!c.typesTaken) {
            UncheckArchiveTypes(setup);
        }
        Click(setup, IDOK);
        HWND done = run.Wait(IsDoneDialog);
        ASSERT_NE(nullptr, done);
        const bool offered = c.address != nullptr || c.controlPanel != nullptr;
        EXPECT_EQ(offered, harness::IsItemVisible(done, IDC_DEFAULT_PROGRAMS));
        if (c.press == Press::Button) {
            Click(done, IDC_DEFAULT_PROGRAMS);
        } else {
            PressAccessKey(done, 'd');
        }
        const DWORD program = run.program->Id();
        if (c.address != nullptr) {
            EXPECT_EQ(c.address, shell.Opened());
            EXPECT_EQ(c.starter, Starter(shell.Parent(), program));
        } else {
            EXPECT_TRUE(shell.NothingOpened()) << shell.Opened();
        }
        if (c.controlPanel != nullptr) {
            EXPECT_EQ(c.controlPanel, controlPanel.Opened());
            EXPECT_EQ(c.starter, Starter(controlPanel.Parent(), program));
        } else {
            EXPECT_TRUE(controlPanel.NothingOpened()) << controlPanel.Opened();
        }
        Click(done, IDOK);
        EXPECT_TRUE(run.Ends());
    }
}

// A silent setup opens no page, where an interactive one would offer it.
TEST(SilentSetupTest, OpensNoPageOfDefaultPrograms) {
    CleanRegistry registry;
    SetSettingDword("Setup\\Links", "Programs", 0);
    SetupRun run("silent defaults page", "/setup /s");
    ShellStandIn shell(run.installation);
    ControlPanelStandIn controlPanel;
    harness::SetProgramVersion("uninstall.exe", "win10");
    run.Start();
    EXPECT_TRUE(run.Ends());
    EXPECT_TRUE(shell.NothingOpened()) << shell.Opened();
    EXPECT_TRUE(controlPanel.NothingOpened()) << controlPanel.Opened();
}

// A setup started in another folder, which holds a Vexlor.exe of its own, writes
// and starts only what lies beside the program: whoever started it chose that
// folder, not the administrator who installed Vexlor.
TEST(SetupDialogTest, TheCurrentFolderNamesNothing) {
    CleanRegistry registry;
    SetSettingDword("Setup\\Links", "Programs", 0);
    SetupRun run("elsewhere");
    run.directory = run.installation.Root() + "\\elsewhere";
    ASSERT_TRUE(harness::MakeFolders(run.directory));
    ASSERT_TRUE(CopyFileA((harness::FixtureFolder() + "\\Vexlor.exe").c_str(),
                          (run.directory + "\\Vexlor.exe").c_str(), FALSE));
    HWND done = ConfirmSetup(run);
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(run.installation.Folder(), harness::ItemText(done, IDC_INSTALL_FOLDER));
    char text[1024];
    GetRegString(HKEY_LOCAL_MACHINE, kAppPathKey, "", text, "", sizeof(text));
    EXPECT_EQ(run.installation.PathOf("Vexlor.exe"), text);
    GetRegString(HKEY_LOCAL_MACHINE, kAppPathKey, "Path", text, "", sizeof(text));
    EXPECT_EQ(run.installation.Folder(), text);
    Click(done, IDC_RUN_VEXLOR);
    EXPECT_TRUE(harness::WaitUntil([&] { return run.installation.Exists("Vexlor.started"); }));
    EXPECT_FALSE(harness::PathExists(run.directory + "\\Vexlor.started"));
    Click(done, IDOK);
    EXPECT_TRUE(run.Ends());
}

TEST(ContextItemsDialogTest, ShowsDefaultsAndWritesOnlyOnConfirm) {
    CleanRegistry registry;
    SetupRun run("context items");
    run.Start();
    HWND setup = run.SetupDialog();
    ASSERT_NE(nullptr, setup);

    HWND items = run.OpenContextItems(setup);
    ASSERT_NE(nullptr, items);
    std::vector<int> defaults(11, BST_CHECKED);
    defaults[9] = BST_UNCHECKED;
    defaults[10] = BST_UNCHECKED;
    EXPECT_EQ(defaults, CheckStates(items, IDC_FIRST_MENU_ITEM, kLastMenuItemBox));
    Click(items, IDC_FIRST_MENU_ITEM);
    Click(items, IDCANCEL);
    ASSERT_TRUE(harness::WaitForWindowGone(items));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Vexlor\\Setup\\MenuItems"));

    items = run.OpenContextItems(setup);
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(defaults, CheckStates(items, IDC_FIRST_MENU_ITEM, kLastMenuItemBox));
    Click(items, IDC_FIRST_MENU_ITEM + 1);
    Click(items, IDC_FIRST_MENU_ITEM + 10);
    Click(items, IDOK);
    ASSERT_TRUE(harness::WaitForWindowGone(items));
    const char* const names[] = {"ExtrTo", "ExtrHere", "Extr",     "ExtrSep", "OpenSFX", "AddTo",
                                 "AddArc", "EmailArc", "EmailOpt", "Test",    "Convert"};
    const DWORD stored[] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(stored[i], MenuItem(names[i])) << names[i];
    }

    items = run.OpenContextItems(setup);
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(BST_UNCHECKED, CheckState(items, IDC_FIRST_MENU_ITEM + 1));
    EXPECT_EQ(BST_CHECKED, CheckState(items, IDC_FIRST_MENU_ITEM + 10));
    harness::PressKey(items, VK_ESCAPE);
    ASSERT_TRUE(harness::WaitForWindowGone(items));

    // The items stay stored when the setup is then cancelled; nothing else is saved.
    harness::PressKey(setup, VK_ESCAPE);
    EXPECT_TRUE(run.Ends());
    EXPECT_EQ(0u, MenuItem("ExtrHere"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Vexlor\\Setup\\Links"));
}

struct HelpCase {
    const char* name;
    bool inContextItems;
    bool byKey;
    DWORD topic;
};

TEST(DialogHelpTest, EachDialogAsksForItsOwnTopic) {
    const HelpCase cases[] = {
        {"F1 in setup", false, true, 4288},
        {"help button in setup", false, false, 4288},
        {"F1 in context items", true, true, 4976},
        {"help button in context items", true, false, 4976},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        harness::HelpEngine help;
        SetupRun run("help");
        run.Start();
        HWND setup = run.SetupDialog();
        ASSERT_NE(nullptr, setup);
        HWND dialog = c.inContextItems ? run.OpenContextItems(setup) : setup;
        ASSERT_NE(nullptr, dialog);
        if (c.byKey) {
            harness::PressKey(dialog, VK_F1);
        } else {
            Click(dialog, IDC_HELP_BUTTON);
        }
        ASSERT_TRUE(help.WaitForRequests(1));
        Sleep(kQuietPause / 3);
        std::vector<harness::HelpRequest> requests = help.Requests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(static_cast<UINT>(HELP_CONTEXT), requests[0].command);
        EXPECT_EQ(c.topic, requests[0].data);
        // By its full path: the help engine would look for a bare name along PATH.
        EXPECT_EQ(run.installation.PathOf("vexlor.hlp"), requests[0].file);
        if (c.inContextItems) {
            harness::PressKey(dialog, VK_ESCAPE);
            ASSERT_TRUE(harness::WaitForWindowGone(dialog));
        }
        harness::PressKey(setup, VK_ESCAPE);
        EXPECT_TRUE(run.Ends());
    }
}

// A silent setup confirms both dialogs itself, saves and applies the loaded
// choices, and ends without any window waiting for a user; the new program
// group is not opened.
TEST(SilentSetupTest, AppliesTheLoadedChoicesWithoutWindows) {
    CleanRegistry registry;
    SetSettingDword("Setup\\.zip", "Set", 0);
    SetSettingDword("Setup\\.cab", "Set", 7);
    SetupRun run("silent", "/setup /s");
    // What the shell is asked to open, rather than the programs started: Wine may
    // start its desktop process as a child of the first program to make a window.
    ShellStandIn shell(run.installation);
    run.Start();
    EXPECT_TRUE(run.Ends());
    EXPECT_TRUE(shell.NothingOpened()) << shell.Opened();
    EXPECT_EQ(1u, GetSettingDword("Setup\\Links", "Programs", 99));
    EXPECT_EQ(0u, GetSettingDword("Setup\\.zip", "Set", 99));
    EXPECT_EQ(1u, GetSettingDword("Setup\\.cab", "Set", 99));
    EXPECT_EQ(1u, GetSettingDword("Setup\\.vxa", "Set", 99));
    EXPECT_EQ(0u, GetSettingDword("Setup", "CascadedMenu", 99));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    char text[1024];
    GetRegString(HKEY_CLASSES_ROOT, ".vxa", "", text, "", sizeof(text));
    EXPECT_STREQ("Vexlor", text);
}

}  // namespace

namespace {

struct DirectionCase {
    const char* name;
    const char* languageFile;     // nullptr: none
    const char* languageLibrary;  // fixture copied as "vxalng.dll", nullptr: none
    bool mirrored;
};

bool IsMirrored(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

void ExpectDirection(HWND dialog, int childId, bool mirrored) {
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(mirrored, IsMirrored(dialog));
    EXPECT_EQ(mirrored, IsMirrored(GetDlgItem(dialog, childId)));
}

TEST(DialogDirectionTest, RightToLeftMirrorsEveryDialog) {
    const DirectionCase cases[] = {
        {"direction entry", "***messages***\r\n50a17ae8=\"RTL\"\r\n", nullptr, true},
        {"lowercase direction entry", "***messages***\r\n50a17ae8=\"rtl\"\r\n", nullptr, false},
        {"library with an RTL dialog", nullptr, "english-rtl\\vxalng.dll", true},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CleanRegistry registry;
        SetSettingDword("Setup\\Links", "Programs", 0);
        SetupRun run("direction");
        if (c.languageFile != nullptr) {
            run.installation.WriteFile("uninstall.lng", c.languageFile);
        }
        if (c.languageLibrary != nullptr) {
            std::string library = harness::BuildFolder() + "\\" + c.languageLibrary;
            ASSERT_TRUE(
                CopyFileA(library.c_str(), run.installation.PathOf("vxalng.dll").c_str(), FALSE));
        }
        run.Start();
        HWND setup = run.SetupDialog();
        ExpectDirection(setup, IDOK, c.mirrored);
        HWND items = run.OpenContextItems(setup);
        ExpectDirection(items, IDC_FIRST_MENU_ITEM, c.mirrored);
        Click(items, IDCANCEL);
        ASSERT_TRUE(harness::WaitForWindowGone(items));
        Click(setup, IDOK);
        HWND done = run.Wait(IsDoneDialog);
        ExpectDirection(done, IDC_THANKS, c.mirrored);
        Click(done, IDOK);
        EXPECT_TRUE(run.Ends());
    }
}

}  // namespace

namespace {

// The texts of a dialog and its children that are still Chinese: they hold a byte of a
// double-byte character, or, where the system shows the Chinese texts as question marks, a
// question mark (no English dialog text has one).
std::vector<std::string> UntranslatedTexts(HWND dialog) {
    std::vector<std::string> left;
    std::vector<HWND> windows = {dialog};
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        windows.push_back(child);
    }
    for (HWND window : windows) {
        std::string text = harness::Text(window);
        for (unsigned char byte : text) {
            if (byte >= 0x80 || byte == '?') {
                left.push_back(harness::Hex(text));
                break;
            }
        }
    }
    return left;
}

void ExpectEveryDialogTextInEnglish() {
    CleanRegistry registry;
    SetSettingDword("Setup\\Links", "Programs", 0);
    SetupRun run("english");
    std::string file = harness::ReadFileBytes(harness::BuildFolder() + "\\english\\uninstall.lng");
    ASSERT_FALSE(file.empty());
    run.installation.WriteFile("uninstall.lng", file);
    run.Start();
    HWND setup = run.SetupDialog();
    ASSERT_NE(nullptr, setup);
    EXPECT_EQ(std::vector<std::string>(), UntranslatedTexts(setup));
    HWND items = run.OpenContextItems(setup);
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(std::vector<std::string>(), UntranslatedTexts(items));
    Click(items, IDCANCEL);
    ASSERT_TRUE(harness::WaitForWindowGone(items));
    Click(setup, IDOK);
    HWND done = run.Wait(IsDoneDialog);
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(std::vector<std::string>(), UntranslatedTexts(done));
    EXPECT_EQ(run.installation.Folder(), harness::ItemText(done, IDC_INSTALL_FOLDER));
    Click(done, IDOK);
    EXPECT_TRUE(run.Ends());
}

TEST(DialogLanguageTest, EnglishLanguageFileTranslatesEveryText) {
    ExpectEveryDialogTextInEnglish();
}

// On a Western system (code page 1252) the keys are still those of the Chinese texts.
TEST(WesternLocaleDialogLanguageTest, EnglishLanguageFileTranslatesEveryText) {
    ASSERT_EQ(1252u, GetACP());
    ExpectEveryDialogTextInEnglish();
}

// What a translation shows and writes, in UTF-8: the confirmation, the setup dialog, the
// type descriptions of the program identifiers, the uninstall entry's name and the program
// group's shortcuts.
struct Translation {
    const char* name;
    std::string file;
    const char* caption;       // 5104
    const char* confirmation;  // 5107
    const char* setupTitle;
    const char* okButton;
    const char* helpButton;
    const char* archiveType;     // 5109
    const char* zipType;         // 5110
    const char* recoveryType;    // 5111
    const char* displayName;     // 5101
    const char* helpShortcut;    // 5102
    const char* manualShortcut;  // 5103
};

Translation EnglishEdition() {
    return {"English edition",
            harness::ReadFileBytes(harness::BuildFolder() + "\\english\\uninstall.lng"),
            "Uninstall Vexlor",
            "Do you really want to uninstall Vexlor?",
            "Vexlor Setup",
            "OK",
            "Help",
            "Vexlor archive",
            "Vexlor ZIP archive",
            "VXA recovery volume",
            "Vexlor archive manager",
            "Vexlor help",
            "Console VXA manual"};
}

// The translation's language file, its texts in the bytes of the code page it is for.
Translation InFileOfCodePage(UINT codePage, Translation translation) {
    const std::pair<const char*, const char*> entries[] = {
        {"cf350c36", translation.caption},        {"3fd415ad", translation.confirmation},
        {"bcb507a6", translation.setupTitle},     {"762298c1", translation.okButton},
        {"5a9e34c5", translation.helpButton},     {"5626720f", translation.archiveType},
        {"cb5bd879", translation.zipType},        {"93992f95", translation.recoveryType},
        {"3620685e", translation.displayName},    {"a9c64b3f", translation.helpShortcut},
        {"f898c1d7", translation.manualShortcut},
    };
    translation.file =
        "Language file in code page " + std::to_string(codePage) + "\r\n***messages***\r\n";
    for (const auto& entry : entries) {
        translation.file += std::string(entry.first) + "=\"" +
                            harness::InCodePage(codePage, entry.second) + "\"\r\n";
    }
    return translation;
}

// A file of a Western system.
Translation GermanFile() {
    return InFileOfCodePage(
        1252, {"German file", "", "Vexlor entfernen", "Möchten Sie Vexlor wirklich entfernen?",
               "Vexlor einrichten", "Übernehmen", "Hilfe", "Vexlor-Archiv", "Vexlor-ZIP-Archiv",
               "VXA-Wiederherstellungsvolume", "Vexlor Archivverwaltung für Windows",
               "Vexlor-Hilfe für Einsteiger", "Große VXA-Anleitung"});
}

// A file of a Japanese system. "ソ" (83 5C) and "表" (95 5C) end in the byte of a backslash: in
// the middle of a text, before "n", before the closing quote and, in the shortcuts' names,
// before the extension.
Translation JapaneseFile() {
    return InFileOfCodePage(
        932, {"Japanese file", "", "Vexlor ソフトの削除",
              "Vexlor を削除しますか? 設定の一覧表も消えます。", "Vexlor ソフトの設定", "了解",
              "ヘルプ表示", "Vexlor 書庫", "Vexlor ZIP 書庫", "VXA 回復ボリューム",
              "Vexlor 書庫管理ソnet", "Vexlor ヘルプ一覧表", "VXA ソフト説明書"});
}

// A file of a Cyrillic system; "я" is the byte 0xFF in code page 1251.
Translation RussianFile() {
    return InFileOfCodePage(
        1251, {"Russian file", "", "Удаление Vexlor", "Вы действительно хотите удалить Vexlor?",
               "Установка Vexlor", "ОК", "Справка", "Архив Vexlor", "ZIP-архив Vexlor",
               "Том восстановления VXA", "Менеджер архивов Vexlor", "Справка Vexlor для начинающих",
               "Подробное руководство по VXA"});
}

std::string Shown(const char* utf8) {
    return harness::InCodePage(CP_ACP, utf8);
}

// The group in the folder; "" when the system has no such folder.
std::string ProgramGroup(int folder) {
    char programs[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, programs, folder, FALSE) || programs[0] == '\0') {
        return "";
    }
    return std::string(programs) + "\\Vexlor";
}

// The shortcut files of the program group, sorted.
std::vector<std::string> GroupShortcuts() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((uninstall_test::SetupGroup() + "\\*.lnk").c_str(), &found);
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) {
        names.push_back(found.cFileName);
    }
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the group of shortcuts with translated names, which the test's own removal of the
// registrations (untranslated) does not name.
class GroupGuard {
  public:
    ~GroupGuard() {
        // The group for all users, which the NT family makes, and the user's own.
        for (int folder : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
            std::string group = ProgramGroup(folder);
            if (!group.empty()) {
                harness::RemoveTree(group);
            }
        }
    }
};

void ExpectTranslated(const Translation& translation) {
    SCOPED_TRACE(translation.name);
    CleanRegistry registry;
    GroupGuard group;
    SetupRun confirmation("confirmation");
    ASSERT_TRUE(confirmation.installation.WriteFile("uninstall.lng", translation.file));
    uninstall_test::Outcome outcome =
        uninstall_test::RunProgram(confirmation.installation, "", IDNO);
    EXPECT_TRUE(outcome.ended);
    ASSERT_EQ(1u, outcome.boxes.size());
    EXPECT_EQ(Shown(translation.caption), outcome.boxes[0].caption);
    EXPECT_EQ(Shown(translation.confirmation), outcome.boxes[0].text);

    SetupRun shown("translated setup");
    ASSERT_TRUE(shown.installation.WriteFile("uninstall.lng", translation.file));
    shown.Start();
    HWND setup = shown.SetupDialog();
    ASSERT_NE(nullptr, setup);
    EXPECT_EQ(Shown(translation.setupTitle), harness::Text(setup));
    EXPECT_EQ(Shown(translation.okButton), harness::ItemText(setup, IDOK));
    EXPECT_EQ(Shown(translation.helpButton), harness::ItemText(setup, IDC_HELP_BUTTON));
    harness::PressKey(setup, VK_ESCAPE);
    EXPECT_TRUE(shown.Ends());

    SetupOptions options = {};
    options.Flags[kProgramGroupFlag] = 1;
    SaveSetupOptions(options);
    SetupRun silent("translated silent setup", "/setup /s");
    ASSERT_TRUE(silent.installation.WriteFile("uninstall.lng", translation.file));
    silent.Start();
    EXPECT_TRUE(silent.Ends());
    EXPECT_EQ(Shown(translation.archiveType), ClassesText("Vexlor"));
    EXPECT_EQ(Shown(translation.zipType), ClassesText("Vexlor.ZIP"));
    EXPECT_EQ(Shown(translation.recoveryType), ClassesText("Vexlor.REV"));
    char text[1024];
    GetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", text, "", sizeof(text));
    EXPECT_EQ(Shown(translation.displayName), text);
    std::vector<std::string> shortcuts = {Shown(translation.helpShortcut) + ".lnk",
                                          Shown(translation.manualShortcut) + ".lnk", "Vexlor.lnk"};
    std::sort(shortcuts.begin(), shortcuts.end());
    EXPECT_EQ(shortcuts, GroupShortcuts());
}

TEST(DialogLanguageTest, EnglishEditionTranslatesWhatIsShownAndWritten) {
    ExpectTranslated(EnglishEdition());
}

TEST(WesternLocaleDialogLanguageTest, EnglishEditionTranslatesWhatIsShownAndWritten) {
    ASSERT_EQ(1252u, GetACP());
    ExpectTranslated(EnglishEdition());
}

TEST(WesternLocaleDialogLanguageTest, GermanFileTranslatesWhatIsShownAndWritten) {
    ASSERT_EQ(1252u, GetACP());
    ExpectTranslated(GermanFile());
}

TEST(JapaneseLocaleDialogLanguageTest, JapaneseFileTranslatesWhatIsShownAndWritten) {
    ASSERT_EQ(932u, GetACP());
    ExpectTranslated(JapaneseFile());
}

TEST(CyrillicLocaleDialogLanguageTest, RussianFileTranslatesWhatIsShownAndWritten) {
    ASSERT_EQ(1251u, GetACP());
    ExpectTranslated(RussianFile());
}

}  // namespace
