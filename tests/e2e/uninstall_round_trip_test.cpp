// Setup followed by the uninstall leaves the registry and the shell as they
// were before the setup, apart from the leftovers that are meant to stay.
#include "e2e/uninstall_support.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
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
// Handler keys that the removal leaves without a default value.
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

// Handing back an extension that existed before the setup deletes the "FileName"
// of its ShellNew key but leaves the key; an empty one is such a leftover.
std::string WithoutEmptyShellNew(const std::string& state) {
    const std::string header = "[ShellNew]\n";
    std::string result = state;
    for (size_t at = result.find(header); at != std::string::npos; at = result.find(header, at)) {
        size_t next = at + header.size();
        if (next < result.size() && result[next] == '"') {
            at = next;
        } else {
            result.erase(at, header.size());
        }
    }
    return result;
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

    EXPECT_EQ(WithoutEmptyShellNew(registryBefore), WithoutEmptyShellNew(RegistryState()));
    EXPECT_EQ(shellBefore, ShellState());
    EXPECT_EQ("Other7zTool", Default(kTakenOver));
    EXPECT_EQ("OtherZipTool", Default(".zip"));
    for (const char* owner : kHandlerOwners) {
        SCOPED_TRACE(owner);
        for (const char* kind : {"ContextMenuHandlers", "DragDropHandlers"}) {
            std::string handler = std::string(owner) + "\\shellex\\" + kind + "\\Vexlor";
            EXPECT_EQ("", Default(handler.c_str())) << handler;
        }
    }
    if (harness::CurrentFamily() == harness::Family::Nt) {
        EXPECT_TRUE(uninstall_test::WaitForScript(place));
    }
}

}  // namespace
