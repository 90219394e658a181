#include "harness/harness.h"
#include "resources/resource_ids.h"
#include "registry/registry.h"
#include "setup/associations.h"
#include "setup/program_registration.h"
#include "support/system.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe";
const char kUninstallKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver";
const char kRegisteredApplications[] = "Software\\RegisteredApplications";

// Saves every key the registration writes and puts it back afterwards.
class RegistrationSandbox {
  public:
    RegistrationSandbox() {
        const std::pair<HKEY, const char*> keys[] = {
            {HKEY_LOCAL_MACHINE, kAppPathKey},
            {HKEY_LOCAL_MACHINE, kUninstallKey},
            {HKEY_CLASSES_ROOT, "Vexlor"},
            {HKEY_CLASSES_ROOT, "Vexlor.ZIP"},
            {HKEY_CLASSES_ROOT, "Vexlor.REV"},
            {HKEY_CLASSES_ROOT, ".rev"},
            {HKEY_CLASSES_ROOT, "Applications\\Vexlor.exe"},
            {HKEY_CURRENT_USER, "Software\\Vexlor"},
            {HKEY_LOCAL_MACHINE, "Software\\Vexlor"},
        };
        for (const auto& key : keys) {
            guards_.push_back(std::make_unique<harness::KeyGuard>(key.first, key.second));
            harness::DeleteKeyTree(key.first, key.second);
        }
        // Where 64-bit Explorer reads it, whatever the bitness of this program.
        harness::RegistryViewScope view(KEY_WOW64_64KEY);
        guards_.push_back(
            std::make_unique<harness::KeyGuard>(HKEY_LOCAL_MACHINE, kRegisteredApplications));
    }

  private:
    std::vector<std::unique_ptr<harness::KeyGuard>> guards_;
};

void PutString(const char* key, const char* value, const char* text) {
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &handle, nullptr));
    RegSetValueExA(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(strlen(text) + 1));
    RegCloseKey(handle);
}

// The lines harness::DumpKey gives for a key's REG_SZ values.
std::string Entry(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string dump = "[]\n";
    for (const auto& value : values) {
        dump += "\"" + value.first + "\" = REG_SZ: " + harness::Hex(value.second + '\0') + "\n";
    }
    return dump;
}

// A dump without its subkeys, which are checked on their own.
std::string OwnLines(const std::string& dump) {
    size_t subkeys = dump.find("\n[");
    return subkeys == std::string::npos ? dump : dump.substr(0, subkeys + 1);
}

// The program's own text of a message (no language file is loaded here).
std::string Message(int id) {
    char text[kMessageSize];
    int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    EXPECT_GT(length, 0) << "message " << id;
    return std::string(text, length);
}

std::string VexlorPath() {
    return harness::BuildFolder() + "\\Vexlor.exe";
}

// Both values name the folder of this program, never the current one, which
// whoever started the setup chose.
TEST(ProgramRegistrationTest, AppPathNamesVexlorBesideTheProgram) {
    RegistrationSandbox sandbox;
    char previous[kPathSize];
    GetCurrentDirectoryA(sizeof(previous), previous);
    char windows[kPathSize];
    GetWindowsDirectoryA(windows, sizeof(windows));
    ASSERT_TRUE(SetCurrentDirectoryA(windows));
    WriteAppPath();
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(Entry({{"", VexlorPath()}, {"Path", harness::BuildFolder()}}),
              harness::DumpKey(HKEY_LOCAL_MACHINE, kAppPathKey));
}

TEST(ProgramRegistrationTest, ProgramIdentifiersAndRecoveryVolumes) {
    RegistrationSandbox sandbox;
    // Another program's ".rev" is taken over with a record of its owner.
    PutString(".rev", "", "Other.Rev");

    WriteProgIds();
    const std::string command = "\"" + VexlorPath() + "\" \"%1\"";
    struct Expected {
        const char* key;
        std::string dump;
    };
    const Expected expected[] = {
        {"Vexlor", Entry({{"", Message(MSG_ARCHIVE_TYPE)}})},
        {"Vexlor\\shell\\open\\command", Entry({{"", command}})},
        {"Vexlor\\DefaultIcon", Entry({{"", VexlorPath() + ",0"}})},
        {"Vexlor.ZIP", Entry({{"", Message(MSG_ZIP_ARCHIVE_TYPE)}})},
        {"Vexlor.ZIP\\shell\\open\\command", Entry({{"", command}})},
        {"Vexlor.ZIP\\DefaultIcon", Entry({{"", VexlorPath() + ",0"}})},
        {".rev", Entry({{"", "Vexlor.REV"}})},
        {"Vexlor.REV", Entry({{"", Message(MSG_RECOVERY_VOLUME_TYPE)}})},
        {"Vexlor.REV\\shell\\open\\command", Entry({{"", command}})},
        {"Vexlor.REV\\DefaultIcon", Entry({{"", VexlorPath() + ",1"}})},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.dump, OwnLines(harness::DumpKey(HKEY_CLASSES_ROOT, e.key)));
    }
    char recorded[kPathSize];
    EXPECT_TRUE(GetRegString(HKEY_LOCAL_MACHINE, "Software\\Vexlor\\Setup\\.rev", "Type", recorded,
                             "", sizeof(recorded)));
    EXPECT_STREQ("Other.Rev", recorded);
}

// Windows lists Vexlor among the programs that open each archive type, in
// "Open with" and in its page of default programs, whichever types are ticked.
TEST(ProgramRegistrationTest, VexlorIsListedForEveryArchiveType) {
    RegistrationSandbox sandbox;
    {
        harness::RegistryViewScope view(KEY_WOW64_64KEY);
        harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, kRegisteredApplications);
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegisteredApplications, 0, nullptr, 0,
                                  KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr));
        RegSetValueExA(key, "Other", 0, REG_SZ, reinterpret_cast<const BYTE*>("Software\\O"), 11);
        RegCloseKey(key);
    }
    WriteProgIds();
    const std::string command = "\"" + VexlorPath() + "\" \"%1\"";
    // In the order in which the registry dumps list them.
    const char* const extensions[] = {
        ".7z",  ".ace", ".arj", ".bz",   ".bz2", ".cab", ".gz",  ".iso", ".jar", ".lha", ".lzh",
        ".tar", ".taz", ".tbz", ".tbz2", ".tgz", ".uu",  ".uue", ".vxa", ".xxe", ".z",   ".zip"};
    std::vector<std::pair<std::string, std::string>> supported;
    std::vector<std::pair<std::string, std::string>> associations;
    for (const char* extension : extensions) {
        supported.push_back({extension, ""});
        associations.push_back(
            {extension, extension == std::string(".zip") ? "Vexlor.ZIP" : "Vexlor"});
    }
    const std::string name = Message(MSG_DISPLAY_NAME);
    EXPECT_EQ(Entry({{"", name}, {"FriendlyAppName", name}}),
              OwnLines(harness::DumpKey(HKEY_CLASSES_ROOT, "Applications\\Vexlor.exe")));
    EXPECT_EQ(
        Entry({{"", command}}),
        harness::DumpKey(HKEY_CLASSES_ROOT, "Applications\\Vexlor.exe\\shell\\open\\command"));
    EXPECT_EQ(Entry(supported),
              harness::DumpKey(HKEY_CLASSES_ROOT, "Applications\\Vexlor.exe\\SupportedTypes"));
    EXPECT_EQ(
        Entry({{"ApplicationDescription", Message(MSG_SHORTCUT_DESCRIPTION)},
               {"ApplicationName", name}}),
        OwnLines(harness::DumpKey(HKEY_CLASSES_ROOT, "Applications\\Vexlor.exe\\Capabilities")));
    EXPECT_EQ(Entry(associations),
              harness::DumpKey(HKEY_CLASSES_ROOT,
                               "Applications\\Vexlor.exe\\Capabilities\\FileAssociations"));
    harness::RegistryViewScope view(KEY_WOW64_64KEY);
    EXPECT_EQ(Entry({{"Other", "Software\\O"},
                     {"Vexlor", "Software\\Classes\\Applications\\Vexlor.exe\\Capabilities"}}),
              harness::DumpKey(HKEY_LOCAL_MACHINE, kRegisteredApplications));

    // Only Vexlor's own value goes: another program's, and the key, stay.
    RemoveCapabilities();
    EXPECT_EQ(Entry({{"Other", "Software\\O"}}),
              harness::DumpKey(HKEY_LOCAL_MACHINE, kRegisteredApplications));
}

// The uninstall hands ".rev" back from its record, and never touches one that
// another program has taken since.
TEST(ProgramRegistrationTest, RecoveryExtensionIsHandedBack) {
    struct Case {
        const char* name;
        const char* owner;       // before the setup; nullptr: no key
        const char* ownerSince;  // after the setup; nullptr: still Vexlor's
        bool recorded;           // false: a leftover of a setup that kept no record
        std::string expected;    // ".rev" after the hand-back; "before": as before the setup
    };
    const std::string otherSubkey = "[]\n[OtherSub]\n\"\" = REG_SZ: 6B 65 70 74 00\n";
    const Case cases[] = {
        {"other owner", "Other.Rev", nullptr, true, "before"},
        {"no key before", nullptr, nullptr, true, ""},
        {"taken by another program since", "Other.Rev", "Newer.Rev", true,
         Entry({{"", "Newer.Rev"}}) + "[OtherSub]\n\"\" = REG_SZ: 6B 65 70 74 00\n"},
        {"leftover without a record", "Vexlor.REV", nullptr, false, otherSubkey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistrationSandbox sandbox;
        if (c.owner != nullptr) {
            PutString(".rev", "", c.owner);
            PutString(".rev\\OtherSub", "", "kept");
        }
        const std::string before = harness::DumpKey(HKEY_CLASSES_ROOT, ".rev");
        if (c.recorded) {
            ClaimRecoveryExtension();
        }
        if (c.ownerSince != nullptr) {
            PutString(".rev", "", c.ownerSince);
        }
        HandBackRecoveryExtension();
        EXPECT_EQ(c.expected == "before" ? before : c.expected,
                  harness::DumpKey(HKEY_CLASSES_ROOT, ".rev"));
    }
}

}  // namespace
