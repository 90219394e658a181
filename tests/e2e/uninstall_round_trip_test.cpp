// Setup followed by the uninstall leaves the registry and the shell as they
// were before the setup, apart from the leftovers that are meant to stay.
#include "e2e/uninstall_support.h"
#include "e2e/touched_keys.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "setup/apply_setup.h"
#include "setup/setup_options.h"
#include "support/text.h"

namespace {

using harness::Installation;
using uninstall_test::GiveKeysToOtherPrograms;
using uninstall_test::GuardTouchedKeys;
using uninstall_test::kClassKeys;
using uninstall_test::Key;
using uninstall_test::kHandlerOwners;
using uninstall_test::kOtherKeys;
using uninstall_test::kOtherProgramsKeys;
using uninstall_test::OtherProgramsState;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;
using uninstall_test::UserGroup;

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
        harness::RegistryViewScope view(key.view);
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
    for (const char* progId : {"Vexlor", "Vexlor.ZIP", "Vexlor.REV", "Applications\\Vexlor.exe"}) {
        EXPECT_EQ("", harness::DumpKey(HKEY_CLASSES_ROOT, progId)) << progId;
    }
    for (const Key& key : kOtherKeys) {
        if (strstr(key.path, "Approved") == nullptr) {
            harness::RegistryViewScope view(key.view);
            EXPECT_EQ("", harness::DumpKey(key.root, key.path)) << key.path;
        }
    }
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
    ApplySetup(options, programGroup);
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

const DWORD kSetupLimit = 60000;

// Each user's own choice of a program for a type, which Windows keeps with a
// hash that no program may write.
const char kUserChoiceKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.zip";

void PlantUserChoice() {
    harness::DeleteKeyTree(HKEY_CURRENT_USER, kUserChoiceKey);
    const std::string key = std::string(kUserChoiceKey) + "\\UserChoice";
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &handle, nullptr));
    RegSetValueExA(handle, "ProgId", 0, REG_SZ, reinterpret_cast<const BYTE*>("OtherZip.Archive"),
                   17);
    RegSetValueExA(handle, "Hash", 0, REG_SZ, reinterpret_cast<const BYTE*>("q1w2e3r4t5Y="), 13);
    RegCloseKey(handle);
}

// The real program sets up with every choice and removes itself again; other
// programs' entries, the user's own choice of a program for ZIP archives and
// the user's own file in the program group survive both. On the NT family an
// earlier version's shortcuts and group in the user's own folders stay through
// the setup, and the uninstall removes them but the user's file. The uninstall
// runs from a profile without the settings key, as another administrator's
// would: the records of the previous owners are the machine's.
TEST(UninstallRoundTripTest, OtherProgramsAndTheUserKeepTheirs) {
    auto guards = GuardTouchedKeys();
    harness::KeyGuard userChoice(HKEY_CURRENT_USER, kUserChoiceKey);
    for (const char* key : kOtherProgramsKeys) {
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, key);
    }
    GiveKeysToOtherPrograms();
    PlantUserChoice();
    const std::string before = OtherProgramsState();
    const std::string choice = harness::DumpKey(HKEY_CURRENT_USER, kUserChoiceKey);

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
    const bool nt = harness::CurrentFamily() == harness::Family::Nt;
    const std::vector<std::string> earlier =
        nt ? uninstall_test::LayOutEarlierVersion() : std::vector<std::string>();
    std::vector<std::string> earlierBytes;
    for (const std::string& file : earlier) {
        earlierBytes.push_back(harness::ReadFileBytes(file));
    }

    // The silent setup's own dialogs confirm themselves: nothing is to be answered.
    harness::Program setup(installation.ProgramPath(), "/setup /s", installation.Folder());
    ASSERT_EQ(std::optional<DWORD>(0), setup.WaitForExit(kSetupLimit));
    EXPECT_EQ("Vexlor.ZIP", Default(".zip"));
    EXPECT_EQ("Vexlor", Default(".v05"));
    EXPECT_EQ("Vexlor.REV", Default(".rev"));
    const std::string group = uninstall_test::SetupGroup();
    ASSERT_TRUE(harness::PathExists(group + "\\Vexlor.lnk"));
    for (size_t i = 0; i < earlier.size(); ++i) {
        EXPECT_EQ(earlierBytes[i], harness::ReadFileBytes(earlier[i])) << earlier[i];
    }
    const std::string notes = group + "\\my notes.txt";
    ASSERT_TRUE(harness::WriteFileBytes(notes, "the user's own"));
    EXPECT_EQ(choice, harness::DumpKey(HKEY_CURRENT_USER, kUserChoiceKey));
    harness::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\Vexlor");

    Outcome uninstall = RunProgram(installation, "/s");
    EXPECT_TRUE(uninstall.ended);
    EXPECT_TRUE(uninstall.boxes.empty());

    EXPECT_EQ(before, OtherProgramsState());
    EXPECT_EQ(choice, harness::DumpKey(HKEY_CURRENT_USER, kUserChoiceKey));
    EXPECT_EQ("the user's own", harness::ReadFileBytes(notes));
    EXPECT_FALSE(harness::PathExists(group + "\\Vexlor.lnk"));
    for (const std::string& file : earlier) {
        EXPECT_FALSE(harness::PathExists(file)) << file;
    }
    if (nt) {
        EXPECT_EQ("the user's own", harness::ReadFileBytes(UserGroup() + "\\my notes.txt"));
    }
    ExpectNothingNamedAfterVexlor();
    if (harness::CurrentFamily() == harness::Family::Nt) {
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
    }
    harness::RemoveTree(group);
    if (nt) {
        harness::RemoveTree(UserGroup());
    }
}

// Extensions that an earlier version took over, with their records in the
// settings of whoever ran its setup: the uninstall hands them back as checked,
// so that no record the user's programs changed makes an archive a program.
TEST(UninstallRoundTripTest, AnEarlierVersionsRecordsAreCheckedFirst) {
    auto guards = GuardTouchedKeys();
    const struct {
        const char* extension;
        const char* type;
        const char* content;
        const char* owner;
        const char* contentType;
    } cases[] = {
        {".arj", "exefile", "application/x-arj", "", "application/x-arj"},
        {".lzh", "Other.Lzh", "text/html; x", "Other.Lzh", ""},
        {".ace", "regfile", "", "", ""},
    };
    for (const auto& c : cases) {
        SetDefault(c.extension, "Vexlor");
        const std::string record = std::string("Software\\Vexlor\\Setup\\") + c.extension;
        HKEY handle = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, record.c_str(), 0, nullptr, 0,
                                                 KEY_WRITE, nullptr, &handle, nullptr));
        const DWORD exist = 1;
        RegSetValueExA(handle, "Exist", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&exist),
                       sizeof(exist));
        RegSetValueExA(handle, "Type", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.type),
                       static_cast<DWORD>(strlen(c.type) + 1));
        RegSetValueExA(handle, "Content", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.content),
                       static_cast<DWORD>(strlen(c.content) + 1));
        RegCloseKey(handle);
    }
    Installation installation(std::string("earlier records ") +
                              harness::FamilyName(harness::CurrentFamily()));
    ScriptPlace place(installation, harness::CurrentFamily() == harness::Family::Nt);
    installation.WriteList({"uninstall.exe"});

    Outcome uninstall = RunProgram(installation, "/s");
    EXPECT_TRUE(uninstall.ended);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(c.owner, Default(c.extension));
        char contentType[256] = "";
        DWORD size = sizeof(contentType);
        HKEY handle = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, c.extension, 0, KEY_QUERY_VALUE, &handle) ==
            ERROR_SUCCESS) {
            RegQueryValueExA(handle, "Content Type", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(contentType), &size);
            RegCloseKey(handle);
        }
        EXPECT_STREQ(c.contentType, contentType);
    }
    if (harness::CurrentFamily() == harness::Family::Nt) {
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
    }
}

}  // namespace
