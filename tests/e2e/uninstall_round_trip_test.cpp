// Setup followed by the uninstall leaves the registry and the shell as they
// were before the setup, apart from the leftovers that are meant to stay.
#include "e2e/uninstall_support.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "setup/associations.h"
#include "setup/program_registration.h"
#include "setup/setup_options.h"
#include "setup/shell_extension.h"
#include "setup/shortcuts.h"
#include "support/text.h"

namespace {

using harness::Installation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

// Every key that setup writes or takes over, with its subkeys.
const char* const kClassKeys[] = {
    ".vxa",
    ".zip",
    ".cab",
    ".arj",
    ".lzh",
    ".lha",
    ".ace",
    ".7z",
    ".tar",
    ".gz",
    ".tgz",
    ".uue",
    ".xxe",
    ".uu",
    ".bz2",
    ".tbz2",
    ".bz",
    ".tbz",
    ".jar",
    ".iso",
    ".z",
    ".taz",
    ".rev",
    "Vexlor",
    "Vexlor.ZIP",
    "Vexlor.REV",
    // The shell extension's class and its handler of program files.
    "CLSID\\{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}",
    "exefile\\shellex\\PropertySheetHandlers\\{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}",
};
struct Key {
    HKEY root;
    const char* path;
};
const Key kOtherKeys[] = {
    {HKEY_CURRENT_USER, "Software\\Vexlor"},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe"},
    {HKEY_LOCAL_MACHINE,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver"},
    {HKEY_LOCAL_MACHINE,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved"},
};
// The system classes under which the shell extension hooks in by keys named "Vexlor".
const char* const kHandlerOwners[] = {"*", "Folder", "Drive", "Directory"};
const int kShortcutFolders[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU,
                                CSIDL_PROGRAMS,         CSIDL_COMMON_DESKTOPDIRECTORY,
                                CSIDL_COMMON_STARTMENU, CSIDL_COMMON_PROGRAMS};
const char* const kShortcutNames[] = {"Vexlor.lnk", "Vexlor"};

// The ".7z" extension, which another program takes over after the setup.
const char kTakenOver[] = ".7z";

std::string ShellState() {
    std::string state;
    for (int folder : kShortcutFolders) {
        char path[MAX_PATH] = "";
        if (!SHGetSpecialFolderPathA(nullptr, path, folder, FALSE)) {
            continue;
        }
        for (const char* name : kShortcutNames) {
            std::string full = std::string(path) + "\\" + name;
            state += full + (harness::PathExists(full) ? " exists\n" : " missing\n");
        }
    }
    return state;
}

std::string RegistryState() {
    std::string state;
    for (const char* key : kClassKeys) {
        if (std::string(key) != kTakenOver) {
            state += std::string("HKCR\\") + key + "\n" + harness::DumpKey(HKEY_CLASSES_ROOT, key);
        }
    }
    for (const Key& key : kOtherKeys) {
        state += std::string(key.path) + "\n" + harness::DumpKey(key.root, key.path);
    }
    return state;
}

void SetDefault(const char* key, const char* value) {
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &handle, nullptr));
    RegSetValueExA(handle, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(handle);
}

std::string Default(const char* key) {
    char value[256] = "";
    LONG size = sizeof(value);
    return RegQueryValueA(HKEY_CLASSES_ROOT, key, value, &size) == ERROR_SUCCESS ? value : "";
}

// The empty-archive templates that setup writes beside the running program,
// here the test program; removed again unless they were there before.
class TemplateGuard {
  public:
    TemplateGuard() {
        for (const char* name : {"vxanew.dat", "zipnew.dat"}) {
            std::string path = harness::BuildFolder() + "\\" + name;
            if (!harness::PathExists(path)) {
                made_.push_back(path);
            }
        }
    }
    ~TemplateGuard() {
        for (const std::string& path : made_) {
            DeleteFileA(path.c_str());
        }
    }

  private:
    std::vector<std::string> made_;
};

void ExpectNothingNamedAfterVexlor() {
    for (const char* owner : kHandlerOwners) {
        for (const char* kind : {"ContextMenuHandlers", "DragDropHandlers"}) {
            std::string handler = std::string(owner) + "\\shellex\\" + kind + "\\Vexlor";
            EXPECT_EQ("", harness::DumpKey(HKEY_CLASSES_ROOT, handler.c_str())) << handler;
        }
    }
    for (const char* progId : {"Vexlor", "Vexlor.ZIP", "Vexlor.REV"}) {
        EXPECT_EQ("", harness::DumpKey(HKEY_CLASSES_ROOT, progId)) << progId;
    }
    for (const Key& key : kOtherKeys) {
        if (strstr(key.path, "Approved") == nullptr) {
            EXPECT_EQ("", harness::DumpKey(key.root, key.path)) << key.path;
        }
    }
}

// Saves every key that setup and uninstall may touch and puts it back afterwards.
std::vector<std::unique_ptr<harness::KeyGuard>> GuardTouchedKeys() {
    std::vector<std::unique_ptr<harness::KeyGuard>> guards;
    for (const char* key : kClassKeys) {
        guards.emplace_back(new harness::KeyGuard(HKEY_CLASSES_ROOT, key));
    }
    for (const Key& key : kOtherKeys) {
        guards.emplace_back(new harness::KeyGuard(key.root, key.path));
    }
    for (const char* owner : kHandlerOwners) {
        guards.emplace_back(new harness::KeyGuard(HKEY_CLASSES_ROOT, owner));
    }
    for (int number = 0; number < 100; ++number) {
        char volume[8];
        snprintf(volume, sizeof(volume), ".v%02d", number);
        guards.emplace_back(new harness::KeyGuard(HKEY_CLASSES_ROOT, volume));
    }
    return guards;
}

// What a confirmed setup with every choice on does, in the order the setup
// dialog applies it, from the installation folder.
void SetUpEverything(const Installation& installation) {
    SetupOptions options = {};
    for (int flag = 0; flag < kOptionCount; ++flag) {
        bool reserved = flag >= kArchiveTypeCount && flag < kDesktopShortcutFlag;
        options.Flags[flag] = reserved ? 0 : 1;
    }
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof(previous), previous);
    SetCurrentDirectoryA(installation.Folder().c_str());
    char programGroup[kPathSize] = "";
    SaveSetupOptions(options);
    WriteAppPath();
    ApplyShellExtension(options);
    ApplyAssociations(options);
    WriteProgIds();
    ApplyShortcuts(options, programGroup);
    WriteUninstallEntry();
    SetCurrentDirectoryA(previous);
}

TEST(UninstallRoundTripTest, SetupThenUninstallRestoresTheSystem) {
    auto guards = GuardTouchedKeys();
    TemplateGuard templates;
    // Extensions that other programs own before the setup.
    SetDefault(".zip", "OtherZipTool");
    SetDefault(".cab", "OtherCabTool");

    Installation installation(std::string("uninstall round trip ") +
                              harness::FamilyName(harness::CurrentFamily()));
    ScriptPlace place(installation, harness::CurrentFamily() == harness::Family::Nt);
    installation.WriteStubVexlor();
    installation.WriteList({"Vexlor.exe", "uninstall.exe"});
    const std::string registryBefore = RegistryState();
    const std::string shellBefore = ShellState();

    SetUpEverything(installation);
    // Else the comparison below would hold without any removal.
    EXPECT_NE(registryBefore, RegistryState()) << "the setup registered nothing";
    EXPECT_NE(shellBefore, ShellState()) << "the setup made no shortcut";
    SetDefault(kTakenOver, "Other7zTool");
    Outcome uninstall = RunProgram(installation, "/s");
    EXPECT_TRUE(uninstall.ended);
    EXPECT_TRUE(uninstall.boxes.empty());

    EXPECT_EQ(registryBefore, RegistryState());
    EXPECT_EQ(shellBefore, ShellState());
    EXPECT_EQ("Other7zTool", Default(kTakenOver));
    EXPECT_EQ("OtherZipTool", Default(".zip"));
    ExpectNothingNamedAfterVexlor();
    if (harness::CurrentFamily() == harness::Family::Nt) {
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
    }
}

void PutValue(const char* key, const char* name, DWORD type, const std::string& bytes) {
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &handle, nullptr));
    RegSetValueExA(handle, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(handle);
}

void PutText(const char* key, const char* name, const std::string& text) {
    PutValue(key, name, REG_SZ, text + '\0');
}

// Keys of other programs that the setup takes over or passes by.
const char* const kOtherProgramsKeys[] = {".zip", ".v05", ".v57", ".rev"};
const DWORD kSetupLimit = 60000;

void GiveKeysToOtherPrograms() {
    PutText(".zip", "", "OtherZip.Archive");
    PutText(".zip", "Content Type", "application/zip");
    // The standard empty ZIP, byte for byte what Vexlor's own template holds.
    PutValue(".zip\\ShellNew", "Data", REG_BINARY,
             std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    PutText(".zip\\ShellNew", "NullFile", "");
    PutText(".zip\\ShellNew", "Command", "otherzip.exe /new \"%1\"");
    PutValue(".zip\\ShellNew", "IconPath", REG_EXPAND_SZ,
             std::string("%ProgramFiles%\\o.ico") + '\0');
    PutValue(".zip\\ShellNew\\Config", "IsFolder", REG_DWORD, std::string(4, '\0'));
    PutText(".v05", "", "OtherVolume.Part");
    PutText(".v05", "Content Type", "application/x-volume");
    PutText(".v57", "", "Elsewhere.Part");
    PutText(".rev", "", "OtherRecovery.Volume");
    PutText(".rev\\OtherRecovery.Data", "", "kept");
}

std::string OtherProgramsState() {
    std::string state;
    for (const char* key : kOtherProgramsKeys) {
        state += std::string(key) + "\n" + harness::DumpKey(HKEY_CLASSES_ROOT, key);
    }
    return state;
}

std::string UserGroup() {
    char path[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAMS, FALSE);
    return std::string(path) + "\\Vexlor";
}

// The real program sets up with every choice and removes itself again; other
// programs' entries and the user's own file in the program group survive both.
TEST(UninstallRoundTripTest, OtherProgramsAndTheUserKeepTheirs) {
    auto guards = GuardTouchedKeys();
    for (const char* key : kOtherProgramsKeys) {
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, key);
    }
    GiveKeysToOtherPrograms();
    const std::string before = OtherProgramsState();

    Installation installation(std::string("other owners ") +
                              harness::FamilyName(harness::CurrentFamily()));
    ScriptPlace place(installation, harness::CurrentFamily() == harness::Family::Nt);
    installation.WriteStubVexlor();
    installation.WriteFile("vxaext.dll", "MZ");
    installation.WriteList(
        {"Vexlor.exe", "vxaext.dll", "vxanew.dat", "zipnew.dat", "uninstall.exe"});
    SetupOptions options = {};
    for (int flag = 0; flag < kOptionCount; ++flag) {
        options.Flags[flag] = flag < kArchiveTypeCount || flag >= kDesktopShortcutFlag;
    }
    SaveSetupOptions(options);

    // The silent setup's own dialogs confirm themselves: nothing is to be answered.
    harness::Program setup(installation.ProgramPath(), "/setup /s", installation.Folder());
    ASSERT_EQ(std::optional<DWORD>(0), setup.WaitForExit(kSetupLimit));
    EXPECT_EQ("Vexlor.ZIP", Default(".zip"));
    EXPECT_EQ("Vexlor", Default(".v05"));
    EXPECT_EQ("Vexlor.REV", Default(".rev"));
    const std::string group = UserGroup();
    ASSERT_TRUE(harness::PathExists(group + "\\Vexlor.lnk"));
    const std::string notes = group + "\\my notes.txt";
    ASSERT_TRUE(harness::WriteFileBytes(notes, "the user's own"));

    Outcome uninstall = RunProgram(installation, "/s");
    EXPECT_TRUE(uninstall.ended);
    EXPECT_TRUE(uninstall.boxes.empty());

    EXPECT_EQ(before, OtherProgramsState());
    EXPECT_EQ("the user's own", harness::ReadFileBytes(notes));
    EXPECT_FALSE(harness::PathExists(group + "\\Vexlor.lnk"));
    ExpectNothingNamedAfterVexlor();
    if (harness::CurrentFamily() == harness::Family::Nt) {
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
    }
    harness::RemoveTree(group);
}

}  // namespace
