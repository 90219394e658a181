/*
 * Checks how the setup options are loaded from and saved to the user's settings key, and how they
 * are shown in and read back from the setup dialog. Each test starts from WithReservedMarked,
 * which sets the reserved flags to kUntouched, so any load, save or dialog read that writes them
 * shows up as a mismatch. The registry tests run inside an AssociationSandbox that is cleared
 * before each case, so every case sees only the keys it puts there. The dialog tests create a
 * fresh SETUPDLG for each test, fill it with ShowOptionsInDialog and compare its boxes with the
 * flags.
 */
#include "assoc_sandbox.h"
#include "harness/harness.h"
#include "registry/registry.h"
#include "resources/resource_ids.h"
#include "setup/setup_options.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using assoc::AssociationSandbox;
using assoc::PutDword;
using assoc::PutText;

const int kIsoFlag = 12;
// A value that neither a load nor a save would ever give a flag, since both store only 0 or 1.
const unsigned char kUntouched = 7;

// Flags 0 to 25 written out; the reserved 14 to 19 as kUntouched.
std::vector<int> FlagsOf(const SetupOptions& options) {
    return std::vector<int>(options.Flags, options.Flags + kOptionCount);
}

// Zero-initialised, then only the reserved range from kArchiveTypeCount up to kDesktopShortcutFlag
// is set to kUntouched; the flags around it start at 0.
SetupOptions WithReservedMarked() {
    SetupOptions options = {};
    for (int flag = kArchiveTypeCount; flag < kDesktopShortcutFlag; ++flag) {
        options.Flags[flag] = kUntouched;
    }
    return options;
}

// The reserved flags start as kUntouched, so if LoadSetupOptions leaves them alone they still read
// 7 in the result.
SetupOptions Loaded() {
    SetupOptions options = WithReservedMarked();
    LoadSetupOptions(options);
    return options;
}

std::string SettingPath(const char* keyPath) {
    return std::string(kSettingsKey) + "\\" + keyPath;
}

// The stored type and number of a setting; type 0 when it is missing.
std::pair<DWORD, DWORD> StoredSetting(const char* keyPath, const char* value) {
    // size is reset by RegQueryValueExA, and it is only big enough for a DWORD; a longer value
    // fails the query and reports type 0, just like a missing one.
    DWORD type = 0, number = 0, size = sizeof(number);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingPath(keyPath).c_str(), 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
        if (RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) !=
            ERROR_SUCCESS) {
            type = 0;
        }
        RegCloseKey(key);
    }
    return {type, number};
}

TEST(SetupOptionsTest, FirstSetupLoadsTheDefaults) {
    AssociationSandbox sandbox;
    // With nothing saved and no ".iso" owner, every archive type is on and the reserved six read
    // 7. The last six are the defaults of the other choices.
    const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // types
                                       7, 7, 7, 7, 7, 7,                          // reserved
                                       0, 0, 1, 1, 0, 1};
    EXPECT_EQ(expected, FlagsOf(Loaded()));
}

TEST(SetupOptionsTest, IsoStaysWithAnotherOwner) {
    struct Case {
        const char* name;
        const char* isoOwner;  // nullptr: no ".iso" key
        int savedChoice;       // -1: none saved
        int isoFlag;
    };
    // 79 characters plus the terminator fill the 80 bytes exactly, so the owner is read. At 80
    // characters the read fails and the case loads as if there were no owner, giving 1.
    const std::string fitting(79, 'b');  // read into 80 bytes with its terminator
    const std::string tooLong(80, 'b');
    // A foreign owner keeps ISO off even with a saved "on"; an owner named Vexlor in any letter
    // case, or an empty one, leaves ISO on unless it was saved off. Saved off wins even when there
    // is no owner.
    const Case cases[] = {
        {"no owner", nullptr, -1, 1},
        {"burning program", "Burner.Image", -1, 0},
        {"burning program, saved on", "Burner.Image", 1, 0},
        {"Vexlor, saved on", "Vexlor", 1, 1},
        {"Vexlor in other case", "vexlor.ZIP", -1, 1},
        {"Vexlor, saved off", "Vexlor", 0, 0},
        {"no owner, saved off", nullptr, 0, 0},
        {"empty default value", "", -1, 1},
        {"owner that fits the read", fitting.c_str(), -1, 0},
        {"owner too long to read", tooLong.c_str(), -1, 1},
    };
    AssociationSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.Clear();
        if (c.isoOwner != nullptr) {
            PutText(HKEY_CLASSES_ROOT, ".iso", "", c.isoOwner);
        }
        if (c.savedChoice >= 0) {
            PutDword(HKEY_CURRENT_USER, SettingPath("Setup\\.iso"), "Set", c.savedChoice);
        }
        SetupOptions options = Loaded();
        EXPECT_EQ(c.isoFlag, options.Flags[kIsoFlag]);
        // Flag 11 is the archive type just before ISO; the ISO decision must not spill over onto
        // it.
        EXPECT_EQ(1, options.Flags[kIsoFlag - 1]) << "other types keep their choice";
    }
}

TEST(SetupOptionsTest, SavedNumbersLoadAsFlags) {
    struct Case {
        const char* keyPath;
        const char* value;
        int flag;
    };
    const Case cases[] = {
        {"Setup\\.vxa", "Set", 0},
        {"Setup\\.gz", "Set", 8},
        {"Setup\\.z", "Set", 13},
        {"Setup\\Links", "Desktop", kDesktopShortcutFlag},
        {"Setup\\Links", "StartMenu", kStartMenuShortcutFlag},
        {"Setup\\Links", "Programs", kProgramGroupFlag},
        {"Setup", "ShellExt", kShellExtensionFlag},
        {"Setup", "CascadedMenu", kCascadedMenuFlag},
        {"Setup", "MenuIcons", kMenuIconsFlag},
    };
    AssociationSandbox sandbox;
    for (const Case& c : cases) {
        // 7 checks that any nonzero number loads as 1, and that saving that flag writes 1 back,
        // not 7.
        for (DWORD saved : {0u, 1u, 7u}) {
            SCOPED_TRACE(std::string(c.keyPath) + " " + c.value + " = " + std::to_string(saved));
            sandbox.Clear();
            PutDword(HKEY_CURRENT_USER, SettingPath(c.keyPath), c.value, saved);
            SetupOptions options = Loaded();
            EXPECT_EQ(saved != 0 ? 1 : 0, options.Flags[c.flag]);
            SaveSetupOptions(options);
            // 99 is the fallback GetSettingDword returns for a missing value, so a save that wrote
            // nothing fails this check.
            EXPECT_EQ(saved != 0 ? 1u : 0u, GetSettingDword(c.keyPath, c.value, 99));
        }
    }
}

TEST(SetupOptionsTest, SaveWritesEveryChoiceAsANumber) {
    struct Saved {
        const char* keyPath;
        const char* value;
        int flag;
    };
    // Every type, ISO included, then the other six choices.
    const Saved saved[] = {
        {"Setup\\.vxa", "Set", 0},
        {"Setup\\.zip", "Set", 1},
        {"Setup\\.cab", "Set", 2},
        {"Setup\\.arj", "Set", 3},
        {"Setup\\.lzh", "Set", 4},
        {"Setup\\.ace", "Set", 5},
        {"Setup\\.7z", "Set", 6},
        {"Setup\\.tar", "Set", 7},
        {"Setup\\.gz", "Set", 8},
        {"Setup\\.uue", "Set", 9},
        {"Setup\\.bz2", "Set", 10},
        {"Setup\\.jar", "Set", 11},
        {"Setup\\.iso", "Set", 12},
        {"Setup\\.z", "Set", 13},
        {"Setup\\Links", "Desktop", kDesktopShortcutFlag},
        {"Setup\\Links", "StartMenu", kStartMenuShortcutFlag},
        {"Setup\\Links", "Programs", kProgramGroupFlag},
        {"Setup", "ShellExt", kShellExtensionFlag},
        {"Setup", "CascadedMenu", kCascadedMenuFlag},
        {"Setup", "MenuIcons", kMenuIconsFlag},
    };
    AssociationSandbox sandbox;
    // Pattern 0 saves all off and pattern 1 all on. Pattern 2 turns on only the flags whose index
    // is a multiple of 3, so, for example, flags 0, 3, 6, 9 and 12 are on while 1 and 2 are off.
    for (int pattern = 0; pattern < 3; ++pattern) {
        SCOPED_TRACE("pattern " + std::to_string(pattern));
        sandbox.Clear();
        SetupOptions options = WithReservedMarked();
        for (const Saved& s : saved) {
            options.Flags[s.flag] = pattern == 2 ? (s.flag % 3 == 0 ? 1 : 0) : pattern;
        }
        SaveSetupOptions(options);
        for (const Saved& s : saved) {
            SCOPED_TRACE(std::string(s.keyPath) + " " + s.value);
            const std::pair<DWORD, DWORD> stored = StoredSetting(s.keyPath, s.value);
            // Every choice must be stored as REG_DWORD; StoredSetting gives type 0 if the value is
            // missing or too big for a DWORD.
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), stored.first);
            EXPECT_EQ(options.Flags[s.flag], stored.second);
        }
        // Both sides start from WithReservedMarked, so the reload must also leave the reserved
        // flags at 7.
        EXPECT_EQ(FlagsOf(options), FlagsOf(Loaded()));
    }
}

// ---- the dialog's boxes ----------------------------------------------------

class SetupDialogBoxesTest : public ::testing::Test {
  protected:
    // Loaded once for the whole suite from the system folder, before SetUp creates any dialog, and
    // freed when the suite ends.
    static void SetUpTestSuite() {
        char path[kPathSize];
        GetSystemDirectoryA(path, sizeof(path));
        AppendText(path, sizeof(path), "\\riched32.dll");
        richEdit_ = LoadLibraryA(path);
    }
    static void TearDownTestSuite() { FreeLibrary(richEdit_); }

    void SetUp() override {
        // The dialog procedure handles nothing, so the boxes start as the template leaves them
        // until ShowOptionsInDialog sets them.
        dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), "SETUPDLG", nullptr, Ignore, 0);
        ASSERT_NE(nullptr, dialog_) << "error " << GetLastError();
    }
    void TearDown() override { DestroyWindow(dialog_); }

    static INT_PTR CALLBACK Ignore(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

    // The twenty boxes as 0 or 1, in the order 5101 to 5120.
    std::vector<int> Checks() const {
        std::vector<int> checks;
        for (int box = IDC_FIRST_ARCHIVE_BOX; box <= IDC_MENU_ICONS; ++box) {
            checks.push_back(IsDlgButtonChecked(dialog_, box) == BST_CHECKED ? 1 : 0);
        }
        return checks;
    }

    static HMODULE richEdit_;
    HWND dialog_ = nullptr;
};

HMODULE SetupDialogBoxesTest::richEdit_ = nullptr;

SetupOptions FromBoxes(const std::vector<int>& boxes) {
    SetupOptions options = WithReservedMarked();
    // The first kArchiveTypeCount boxes map straight onto the type flags. Boxes 14 to 19 skip the
    // reserved range and land on the six flags from kDesktopShortcutFlag on.
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        options.Flags[row] = static_cast<unsigned char>(boxes[row]);
    }
    for (int j = 0; j < 6; ++j) {
        options.Flags[kDesktopShortcutFlag + j] = static_cast<unsigned char>(boxes[14 + j]);
    }
    return options;
}

TEST_F(SetupDialogBoxesTest, ShowAndReadTheTwentyBoxes) {
    struct Case {
        const char* name;
        std::vector<int> boxes;  // 5101 to 5120
    };
    // The last two cases set the cascaded-menu and menu-icons boxes the opposite way to the
    // integration box. This shows that a box's check is kept whether or not it is enabled.
    const Case cases[] = {
        {"all on", std::vector<int>(20, 1)},
        {"all off", std::vector<int>(20, 0)},
        {"integration off, its two boxes checked",
         {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1}},
        {"integration on, its two boxes unchecked",
         {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SetupOptions shown = FromBoxes(c.boxes);
        ShowOptionsInDialog(dialog_, shown);
        EXPECT_EQ(c.boxes, Checks());
        // The shell-extension box's position in the list is its id minus IDC_FIRST_ARCHIVE_BOX.
        const bool integration = c.boxes[IDC_SHELL_EXTENSION - IDC_FIRST_ARCHIVE_BOX] != 0;
        EXPECT_EQ(integration, IsWindowEnabled(GetDlgItem(dialog_, IDC_CASCADED_MENU)) != 0);
        EXPECT_EQ(integration, IsWindowEnabled(GetDlgItem(dialog_, IDC_MENU_ICONS)) != 0);
        // Disabled boxes are read all the same; the reserved flags stay as they were.
        SetupOptions read = WithReservedMarked();
        ReadOptionsFromDialog(dialog_, read);
        EXPECT_EQ(FlagsOf(shown), FlagsOf(read));
    }
}

TEST_F(SetupDialogBoxesTest, SelectAllChecksOnlyTheArchiveTypes) {
    // With every box off, integration is off, so the two boxes that depend on it start disabled.
    SetupOptions options = FromBoxes(std::vector<int>(20, 0));
    ShowOptionsInDialog(dialog_, options);
    SelectAllArchiveTypes(dialog_);
    std::vector<int> expected(20, 0);
    std::fill(expected.begin(), expected.begin() + kArchiveTypeCount, 1);
    EXPECT_EQ(expected, Checks());
    // Selecting the archive types does not touch the integration box, so its two dependent boxes
    // stay disabled.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDC_CASCADED_MENU)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDC_MENU_ICONS)));
}

TEST_F(SetupDialogBoxesTest, EnableDlgItemBySwitch) {
    // Any nonzero switch, 2 and 255 included, enables the item. The trailing 0 checks that the
    // item is disabled again after being enabled.
    for (unsigned char enable : {0, 1, 2, 255, 0}) {
        SCOPED_TRACE(static_cast<int>(enable));
        EnableDlgItem(dialog_, IDC_CONTEXT_ITEMS, enable);
        EXPECT_EQ(enable != 0, IsWindowEnabled(GetDlgItem(dialog_, IDC_CONTEXT_ITEMS)) != 0);
    }
}

}  // namespace
