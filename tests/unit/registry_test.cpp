// The registry helpers against Wine's real registry, under sandbox keys that
// each test restores: values as stored, the settings key, the key path limit
// and tree deletion.
#include "registry/registry.h"

#include "harness/harness.h"
#include "support/system.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

using harness::DumpKey;

// Sandbox under HKEY_LOCAL_MACHINE. Several tests spell its subkeys out as literals such as
// Software\Vexlor Tests\Missing, so renaming it means changing those literals too.
const char kSandbox[] = "Software\\Vexlor Tests";
// The key that the settings helpers write beneath in HKEY_CURRENT_USER. The copy tests also read
// it back through the literal Software\Vexlor\Copy.
const char kSettings[] = "Software\\Vexlor";
// Begins with the same characters as kSettings, so this sibling survives only if deleting the
// settings tree goes by key and not by text prefix.
const char kSettingsSibling[] = "Software\\Vexlor Tests Sibling";
// A class key at the top of HKEY_CLASSES_ROOT. The first test also writes under it through literal
// paths that start with this name.
const char kClassesSandbox[] = "VexlorTests.Sandbox";

// Writes a value directly, bypassing the helpers under test.
void PutValue(HKEY root, const std::string& path, const char* name, DWORD type, const void* data,
              DWORD size) {
    HKEY key = nullptr;
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on.
    // The write below is reached only when the key could be created or opened.
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << path;
    // The size is passed through unchanged, which lets callers store text with no terminator, such
    // as the three bytes of abc.
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void PutString(HKEY root, const std::string& path, const char* name, const char* text) {
    // The size counts the terminator: stored is six characters and goes in as 7 bytes.
    PutValue(root, path, name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

bool KeyPresent(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

bool ValuePresent(HKEY root, const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    // Null type, data and size pointers ask only whether the value exists, whatever its type or
    // length.
    bool present = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return present;
}

class RegistryTest : public ::testing::Test {
  protected:
    // gtest constructs the fixture, guards included, before it calls SetUp. So the guards exist
    // before these deletes leave the three sandbox keys absent at the start of each test.
    void SetUp() override {
        harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, kSandbox);
        harness::DeleteKeyTree(HKEY_CURRENT_USER, kSettings);
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, kClassesSandbox);
    }

    harness::KeyGuard machine_{HKEY_LOCAL_MACHINE, kSandbox};
    harness::KeyGuard settings_{HKEY_CURRENT_USER, kSettings};
    harness::KeyGuard sibling_{HKEY_CURRENT_USER, kSettingsSibling};
    harness::KeyGuard classes_{HKEY_CLASSES_ROOT, kClassesSandbox};
};

// The expected dump lists values by name rather than in writing order, and shows each value's type
// and stored bytes in hex.
TEST_F(RegistryTest, ValuesAreStoredWithTheirTypesAndBytes) {
    const BYTE bytes[] = {0x00, 0xFF, 0x10};
    SetRegString(HKEY_CLASSES_ROOT, kClassesSandbox, "", "Vexlor");
    SetRegString(HKEY_CLASSES_ROOT, kClassesSandbox, "Text", harness::Gbk("压缩").c_str());
    // Stored little-endian: 0x01020304 dumps as 04 03 02 01.
    SetRegDword(HKEY_CLASSES_ROOT, kClassesSandbox, "Number", 0x01020304);
    // The bytes 00 and FF show that the binary value is kept byte for byte, with no terminator
    // added.
    SetRegBinary(HKEY_CLASSES_ROOT, kClassesSandbox, "Bytes", bytes, sizeof(bytes));
    // Writing three levels down creates shell and shell\open on the way. They appear in the dump
    // as keys with no values of their own.
    SetRegString(HKEY_CLASSES_ROOT, "VexlorTests.Sandbox\\shell\\open\\command", "", "x \"%1\"");
    EXPECT_EQ(DumpKey(HKEY_CLASSES_ROOT, kClassesSandbox),
              "[]\n"
              "\"\" = REG_SZ: 56 65 78 6C 6F 72 00\n"
              "\"Bytes\" = REG_BINARY: 00 FF 10\n"
              "\"Number\" = REG_DWORD: 04 03 02 01\n"
              "\"Text\" = REG_SZ: D1 B9 CB F5 00\n"
              "[shell]\n"
              "[shell\\open]\n"
              "[shell\\open\\command]\n"
              "\"\" = REG_SZ: 78 20 22 25 31 22 00\n");
}

TEST_F(RegistryTest, ReadsGiveTheStoredValueOrTheDefault) {
    PutString(HKEY_LOCAL_MACHINE, kSandbox, "Name", "stored");
    DWORD number = 7;
    PutValue(HKEY_LOCAL_MACHINE, kSandbox, "Number", REG_DWORD, &number, sizeof(number));
    DWORD big[2] = {1, 2};
    PutValue(HKEY_LOCAL_MACHINE, kSandbox, "Big", REG_BINARY, big, sizeof(big));

    // One GetRegString call: size is the buffer length handed to the helper, read is the expected
    // return, and expected is the buffer text afterwards.
    struct StringRead {
        const char* name;
        const char* path;
        const char* value;
        DWORD size;
        bool read;
        const char* expected;
    };
    // stored is 6 characters plus a terminator, so a size of 7 just fits. A size of 6 fails and
    // leaves the default, dflt, which still fits in 6 bytes.
    const StringRead reads[] = {
        {"stored", kSandbox, "Name", 64, true, "stored"},
        {"exactly fits with its terminator", kSandbox, "Name", 7, true, "stored"},
        {"one byte too long for the buffer", kSandbox, "Name", 6, false, "dflt"},
        {"missing value", kSandbox, "None", 64, false, "dflt"},
        {"missing key", "Software\\Vexlor Tests\\None", "Name", 64, false, "dflt"},
    };
    for (const StringRead& r : reads) {
        SCOPED_TRACE(r.name);
        char buffer[64];
        // Filling with x means that text the helper did not terminate cannot compare equal below.
        memset(buffer, 'x', sizeof(buffer));
        // The helper must keep to r.size even though the array holds 64 bytes.
        EXPECT_EQ(GetRegString(HKEY_LOCAL_MACHINE, r.path, r.value, buffer, "dflt", r.size),
                  r.read);
        EXPECT_STREQ(buffer, r.expected);
    }
    EXPECT_EQ(GetRegDword(HKEY_LOCAL_MACHINE, kSandbox, "Number", 9), 7u);
    EXPECT_EQ(GetRegDword(HKEY_LOCAL_MACHINE, kSandbox, "None", 9), 9u);
    // Big is 8 bytes of REG_BINARY. It is not read as a number, and the default comes back.
    EXPECT_EQ(GetRegDword(HKEY_LOCAL_MACHINE, kSandbox, "Big", 9), 9u);
    EXPECT_FALSE(KeyPresent(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\None"))
        << "a read created its key";
}

// The default text is copied within the buffer, and a stored text without
// its terminator still comes back terminated, with nothing after it.
TEST_F(RegistryTest, ReadTextsStayInsideTheBuffer) {
    char buffer[8];
    memset(buffer, 'x', sizeof(buffer));
    // With a size of 4 the default is cut to three characters plus a terminator, a d, and the
    // fifth byte keeps its x.
    EXPECT_FALSE(GetRegString(HKEY_LOCAL_MACHINE, kSandbox, "None", buffer,
                              "a default longer than the buffer", 4));
    EXPECT_STREQ(buffer, "a d");
    EXPECT_EQ(buffer[4], 'x');

    // Three bytes of REG_BINARY with no terminator: GetRegString still accepts this type and adds
    // the terminator itself.
    PutValue(HKEY_LOCAL_MACHINE, kSandbox, "Unterminated", REG_BINARY, "abc", 3);
    memset(buffer, 'x', sizeof(buffer));
    EXPECT_TRUE(GetRegString(HKEY_LOCAL_MACHINE, kSandbox, "Unterminated", buffer, "", 8));
    EXPECT_STREQ(buffer, "abc");

    // Eight bytes and no terminator are no text of an 8-byte buffer.
    PutValue(HKEY_LOCAL_MACHINE, kSandbox, "Full", REG_BINARY, "abcdefgh", 8);
    EXPECT_FALSE(GetRegString(HKEY_LOCAL_MACHINE, kSandbox, "Full", buffer, "dflt", 8));
    EXPECT_STREQ(buffer, "dflt");
}

TEST_F(RegistryTest, SettingsLiveUnderTheSettingsKey) {
    // Paths are relative to the settings key, and the empty path names the key itself, which is
    // why Top lands at the top level.
    SetSettingDword("Setup", "ShellExt", 1);
    SetSettingString("Setup\\MenuItems", "Name", "on");
    SetSettingString("", "Top", "here");
    EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, kSettings),
              "[]\n"
              "\"Top\" = REG_SZ: 68 65 72 65 00\n"
              "[Setup]\n"
              "\"ShellExt\" = REG_DWORD: 01 00 00 00\n"
              "[Setup\\MenuItems]\n"
              "\"Name\" = REG_SZ: 6F 6E 00\n");
    EXPECT_EQ(GetSettingDword("Setup", "ShellExt", 0), 1u);
    // Key names match without regard to case, so setup finds Setup. The missing value gives the
    // default, 5.
    EXPECT_EQ(GetSettingDword("setup", "Missing", 5), 5u);
    char text[16];
    EXPECT_TRUE(GetSettingString("SETUP\\menuitems", "Name", text, "off", sizeof(text)));
    EXPECT_STREQ(text, "on");
    // With HKEY_CURRENT_USER as root, paths resolve below the settings key, so the empty path is
    // that key and Setup\MenuItems lies under it.
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, ""));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "Setup\\MenuItems"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Setup\\Missing"));
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
    PutString(HKEY_LOCAL_MACHINE, kSandbox, "Keep", "1");
    PutString(HKEY_LOCAL_MACHINE, kSandbox, "Drop", "2");
    PutString(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Leaf", "Value", "3");
    PutString(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Parent\\Child", "Value", "4");

    DeleteRegValue(HKEY_LOCAL_MACHINE, kSandbox, "Drop");
    // Deleting a value under a missing key returns quietly and creates nothing, so Missing is
    // absent from the dump.
    DeleteRegValue(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Missing", "Drop");
    // Leaf has a value but no subkeys, so it goes whatever WinNtMajorVersion() returns.
    DeleteRegKey(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Leaf");
    DeleteRegKey(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Parent");

    // Where WinNtMajorVersion() is zero, DeleteRegKey takes Parent along with Child and its value,
    // and only Keep is left.
    std::string expected =
        "[]\n"
        "\"Keep\" = REG_SZ: 31 00\n";
    if (WinNtMajorVersion() != 0) {  // one key only: a key with subkeys stays
        expected +=
            "[Parent]\n"
            "[Parent\\Child]\n"
            "\"Value\" = REG_SZ: 34 00\n";
    }
    EXPECT_EQ(DumpKey(HKEY_LOCAL_MACHINE, kSandbox), expected);
}

// Paths built to an exact length out of 20-byte folder names.
std::string PathOfLength(size_t length) {
    std::string path;
    // Each pass adds a separator and 19 bytes, so every name with its separator is 20 bytes. The
    // loop overshoots and resize cuts back.
    while (path.size() < length) {
        if (!path.empty()) {
            path += '\\';
        }
        path += std::string(19, 'k');
    }
    // For a length of 45 the built text is 59 bytes. It is cut to 19 + 1 + 19 + 1 + 5, ending
    // inside a name.
    path.resize(length);
    // For a length of 40 the cut falls just after a separator. Turning that separator into e keeps
    // the length and leaves no empty last name.
    if (path.back() == '\\') {
        path.back() = 'e';
    }
    return path;
}

struct LimitCase {
    const char* name;
    HKEY root;
    std::string path;     // as given to the helpers
    std::string written;  // the same key as the system names it
    bool accepted;
};

TEST_F(RegistryTest, KeyPathsLongerThan236BytesAreRefused) {
    // For HKEY_CURRENT_USER the limit counts the path as given, without the settings prefix.
    // settings236 is accepted even though the key it names is 16 bytes longer.
    std::string settingsBase = std::string(kSettings) + "\\";
    std::string machineBase = std::string(kSandbox) + "\\";
    std::string settings236 = PathOfLength(kMaxKeyPath);
    std::string settings237 = PathOfLength(kMaxKeyPath + 1);
    std::string machine236 = machineBase + PathOfLength(kMaxKeyPath - machineBase.size());
    std::string machine237 = machineBase + PathOfLength(kMaxKeyPath + 1 - machineBase.size());
    ASSERT_EQ(settings236.size(), 236u);
    ASSERT_EQ(machine237.size(), 237u);
    const LimitCase cases[] = {
        {"settings, 236", HKEY_CURRENT_USER, settings236, settingsBase + settings236, true},
        {"settings, 237", HKEY_CURRENT_USER, settings237, settingsBase + settings237, false},
        {"machine, 236", HKEY_LOCAL_MACHINE, machine236, machine236, true},
        {"machine, 237", HKEY_LOCAL_MACHINE, machine237, machine237, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* path = c.path.c_str();
        // A refused write leaves no key at all, so the direct check finds the full key only when
        // the path is accepted.
        SetRegString(c.root, path, "Written", "w");
        EXPECT_EQ(KeyPresent(c.root, c.written), c.accepted) << "written";

        // The key made directly: reads, tests and deletes see it only when accepted.
        PutString(c.root, c.written, "Name", "stored");
        EXPECT_EQ(RegKeyExists(c.root, path), c.accepted);
        char text[16];
        EXPECT_EQ(GetRegString(c.root, path, "Name", text, "dflt", sizeof(text)), c.accepted);
        EXPECT_STREQ(text, c.accepted ? "stored" : "dflt");
        DeleteRegValue(c.root, path, "Name");
        EXPECT_EQ(ValuePresent(c.root, c.written, "Name"), !c.accepted) << "value deleted";
        DeleteRegTree(c.root, path);
        EXPECT_EQ(KeyPresent(c.root, c.written), !c.accepted) << "deleted";
        // Removes the directly made key, which a refused DeleteRegTree leaves behind, so the next
        // case starts without it.
        harness::DeleteKeyTree(c.root, c.written.c_str());
    }
}

// Three levels with several subkeys per level: a pass that deletes beneath
// its enumeration passes over some, and later passes must take them.
TEST_F(RegistryTest, DeleteRegTreeRemovesAWholeTree) {
    // Four names at three levels give 64 leaves under 16 middle keys. The four first-level keys
    // get no values of their own.
    const char* names[] = {"a", "b", "c", "d"};
    for (const char* first : names) {
        for (const char* second : names) {
            for (const char* third : names) {
                std::string path =
                    std::string(kSandbox) + "\\Tree\\" + first + "\\" + second + "\\" + third;
                PutString(HKEY_LOCAL_MACHINE, path, "", "leaf");
            }
            PutString(HKEY_LOCAL_MACHINE,
                      std::string(kSandbox) + "\\Tree\\" + first + "\\" + second, "V", "mid");
        }
    }
    PutString(HKEY_LOCAL_MACHINE, std::string(kSandbox) + "\\Tree", "V", "top");
    // Tree2 shares the prefix Tree and must survive the delete.
    PutString(HKEY_LOCAL_MACHINE, std::string(kSandbox) + "\\Tree2", "V", "sibling");

    DeleteRegTree(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Tree");

    EXPECT_EQ(DumpKey(HKEY_LOCAL_MACHINE, kSandbox),
              "[]\n"
              "[Tree2]\n"
              "\"V\" = REG_SZ: 73 69 62 6C 69 6E 67 00\n");
}

TEST_F(RegistryTest, DeleteRegTreeOfAMissingKeyChangesNothing) {
    PutString(HKEY_LOCAL_MACHINE, kSandbox, "V", "kept");
    std::string before = DumpKey(HKEY_LOCAL_MACHINE, kSandbox);
    DeleteRegTree(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Missing");
    // A deeper path below a missing key must not create the missing parent along the way.
    DeleteRegTree(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Missing\\Deeper");
    EXPECT_EQ(DumpKey(HKEY_LOCAL_MACHINE, kSandbox), before);
}

TEST_F(RegistryTest, DeleteRegTreeOfTheSettingsKey) {
    SetSettingDword("Setup", "ShellExt", 1);
    SetSettingString("Setup\\MenuItems", "Test", "0");
    SetSettingString("Ext\\.zip", "", "previous");
    PutString(HKEY_CURRENT_USER, kSettingsSibling, "V", "kept");

    // Here the empty path with HKEY_CURRENT_USER names the settings key itself, and it is deleted
    // with all its subkeys, unlike the root handle in the next test.
    DeleteRegTree(HKEY_CURRENT_USER, "");

    EXPECT_FALSE(KeyPresent(HKEY_CURRENT_USER, kSettings));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, ""));
    EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, kSettingsSibling), "[]\n\"V\" = REG_SZ: 6B 65 70 74 00\n");
}

// The empty path names the root itself, which is never deleted. An open
// sandbox key stands in for a root, so a fault here costs nothing.
TEST_F(RegistryTest, DeleteRegTreeNeverTouchesItsRoot) {
    PutString(HKEY_LOCAL_MACHINE, std::string(kSandbox) + "\\Child", "V", "kept");
    std::string before = DumpKey(HKEY_LOCAL_MACHINE, kSandbox);
    HKEY root = nullptr;
    // Opened with full access, so an unchanged dump cannot come from a handle that lacked the
    // right to delete.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSandbox, 0, KEY_ALL_ACCESS, &root), ERROR_SUCCESS);
    DeleteRegTree(root, "");
    RegCloseKey(root);
    EXPECT_EQ(DumpKey(HKEY_LOCAL_MACHINE, kSandbox), before);
}

// Copies carry each value's type and bytes, terminators or none, and whole trees.
TEST_F(RegistryTest, CopyRegTreeKeepsEveryTypeAndByte) {
    const std::string from = std::string(kSandbox) + "\\From";
    // With its terminator this text is 5001 bytes, and the true result below shows it lies within
    // the copy bound.
    const std::string longText(5000, 'l');
    const DWORD number = 0x01020304;
    PutString(HKEY_LOCAL_MACHINE, from, "", "default");
    // %SystemRoot%\x is 14 characters, so the 15 bytes include its terminator.
    PutValue(HKEY_LOCAL_MACHINE, from, "Expand", REG_EXPAND_SZ, "%SystemRoot%\\x", 15);
    // Five bytes: a, a terminator, b, and a double terminator closing the list. The literal's own
    // sixth terminator is not stored.
    PutValue(HKEY_LOCAL_MACHINE, from, "Multi", REG_MULTI_SZ, "a\0b\0\0", 5);
    PutValue(HKEY_LOCAL_MACHINE, from, "Binary", REG_BINARY, "\0\x01\0", 3);
    PutValue(HKEY_LOCAL_MACHINE, from, "Number", REG_DWORD, &number, sizeof(number));
    // Three bytes with no terminator. The copy must keep that length and not add one.
    PutValue(HKEY_LOCAL_MACHINE, from, "Unterminated", REG_SZ, "abc", 3);
    PutString(HKEY_LOCAL_MACHINE, from, "Long", longText.c_str());
    PutString(HKEY_LOCAL_MACHINE, from + "\\Config\\Deeper", "V", "deep");
    PutString(HKEY_LOCAL_MACHINE, from + "\\Empty\\Leaf", "", "");
    // A value already at the destination. The copy adds to the key rather than replacing it, so
    // Own stays.
    PutString(HKEY_CURRENT_USER, std::string(kSettings) + "\\Copy", "Own", "stays");

    // The destination path is relative to the settings key, which gives Software\Vexlor\Copy.
    EXPECT_TRUE(CopyRegTree(HKEY_LOCAL_MACHINE, from.c_str(), HKEY_CURRENT_USER, "Copy"));

    const std::string copy = DumpKey(HKEY_CURRENT_USER, "Software\\Vexlor\\Copy");
    std::string expected = DumpKey(HKEY_LOCAL_MACHINE, from.c_str());
    // Values dump by name, so Own goes after Number and before Unterminated in the source dump.
    expected.insert(expected.find("\"Unterminated\""), "\"Own\" = REG_SZ: 73 74 61 79 73 00\n");
    EXPECT_EQ(expected, copy);
    // The expandable text keeps its type and its unexpanded bytes, still starting with the percent
    // sign and S.
    EXPECT_NE(std::string::npos, copy.find("\"Expand\" = REG_EXPAND_SZ: 25 53"));
    // A missing source yields false and leaves no key at the destination.
    EXPECT_FALSE(CopyRegTree(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Missing",
                             HKEY_CURRENT_USER, "Missing"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "Missing"));
}

TEST_F(RegistryTest, CopyRegValueCopiesOneValueOrDeletesIt) {
    PutValue(HKEY_LOCAL_MACHINE, kSandbox, "Expand", REG_EXPAND_SZ, "%TEMP%", 7);
    PutString(HKEY_CURRENT_USER, kSettings, "Expand", "old");
    PutString(HKEY_CURRENT_USER, kSettings, "Gone", "old");

    // Overwrites the REG_SZ value old with the source's REG_EXPAND_SZ bytes, type included.
    EXPECT_TRUE(CopyRegValue(HKEY_LOCAL_MACHINE, kSandbox, HKEY_CURRENT_USER, "", "Expand"));
    // Gone is missing in the source, so the destination's Gone is deleted, and the call still
    // counts as a success.
    EXPECT_TRUE(CopyRegValue(HKEY_LOCAL_MACHINE, kSandbox, HKEY_CURRENT_USER, "", "Gone"));
    // A missing source key is treated like a missing value: the call succeeds and no Absent value
    // appears.
    EXPECT_TRUE(CopyRegValue(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Missing",
                             HKEY_CURRENT_USER, "", "Absent"));

    EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, kSettings),
              "[]\n\"Expand\" = REG_EXPAND_SZ: 25 54 45 4D 50 25 00\n");
}

// A value longer than the bound is left out, never cut, and the copy says so.
TEST_F(RegistryTest, ValueLongerThanTheCopyBoundIsNotCopied) {
    // With terminators, fits is exactly kMaxCopiedValue bytes and huge is two bytes over. So the
    // bound admits a value of exactly kMaxCopiedValue bytes.
    const std::string huge(kMaxCopiedValue + 1, 'h');
    const std::string fits(kMaxCopiedValue - 1, 'f');
    PutString(HKEY_LOCAL_MACHINE, kSandbox, "Huge", huge.c_str());
    PutString(HKEY_LOCAL_MACHINE, kSandbox, "Fits", fits.c_str());
    PutString(HKEY_CURRENT_USER, kSettings, "Huge", "old");

    // An oversized value fails the copy and, unlike a missing one, leaves the destination's old
    // value in place.
    EXPECT_FALSE(CopyRegValue(HKEY_LOCAL_MACHINE, kSandbox, HKEY_CURRENT_USER, "", "Huge"));
    char text[8];
    EXPECT_TRUE(GetSettingString("", "Huge", text, "", sizeof(text)));
    EXPECT_STREQ("old", text);

    // The tree copy reports false yet still copies the values that are within the bound.
    EXPECT_FALSE(CopyRegTree(HKEY_LOCAL_MACHINE, kSandbox, HKEY_CURRENT_USER, "Copy"));
    char copied[kMaxCopiedValue];
    EXPECT_TRUE(GetSettingString("Copy", "Fits", copied, "", sizeof(copied)));
    EXPECT_EQ(fits, copied);
    EXPECT_FALSE(GetSettingString("Copy", "Huge", text, "", sizeof(text)));
}

TEST_F(RegistryTest, DeleteRegKeyIfEmptyKeepsKeysThatHoldAnything) {
    struct Case {
        const char* name;
        const char* value;   // nullptr: none
        const char* subkey;  // nullptr: none
        bool deleted;
    };
    // An empty default value or an empty subkey each counts as content and keeps the key.
    const Case cases[] = {
        {"empty", nullptr, nullptr, true},
        {"empty default value", "", nullptr, false},
        {"named value", "Other", nullptr, false},
        {"empty subkey", nullptr, "Sub", false},
    };
    const std::string key = std::string(kSandbox) + "\\Handler";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, key.c_str());
        CreateRegKey(HKEY_LOCAL_MACHINE, key.c_str());
        if (c.value != nullptr) {
            PutString(HKEY_LOCAL_MACHINE, key, c.value, "");
        }
        if (c.subkey != nullptr) {
            CreateRegKey(HKEY_LOCAL_MACHINE, (key + "\\" + c.subkey).c_str());
        }
        DeleteRegKeyIfEmpty(HKEY_LOCAL_MACHINE, key.c_str());
        EXPECT_EQ(!c.deleted, KeyPresent(HKEY_LOCAL_MACHINE, key));
    }
    DeleteRegKeyIfEmpty(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Missing");
}

// The value goes, and its key with it when nothing else is left, and an empty
// key that a run cut off left goes too.
TEST_F(RegistryTest, DeleteRegValueAndEmptyKeyTakesTheKeyWhenNothingElseIsLeft) {
    struct Case {
        const char* name;
        bool own;            // the value to delete is there
        const char* other;   // another value, or nullptr
        const char* subkey;  // nullptr: none
        bool keyDeleted;
    };
    const Case cases[] = {
        {"the value alone", true, nullptr, nullptr, true},
        {"an empty key", false, nullptr, nullptr, true},
        {"beside another value", true, "Other", nullptr, false},
        {"beside a subkey", true, nullptr, "Sub", false},
        {"another value alone", false, "Other", nullptr, false},
    };
    const std::string key = std::string(kSandbox) + "\\OpenWithProgids";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, key.c_str());
        CreateRegKey(HKEY_LOCAL_MACHINE, key.c_str());
        if (c.own) {
            SetRegName(HKEY_LOCAL_MACHINE, key.c_str(), "Vexlor");
        }
        if (c.other != nullptr) {
            PutString(HKEY_LOCAL_MACHINE, key, c.other, "");
        }
        if (c.subkey != nullptr) {
            CreateRegKey(HKEY_LOCAL_MACHINE, (key + "\\" + c.subkey).c_str());
        }
        DeleteRegValueAndEmptyKey(HKEY_LOCAL_MACHINE, key.c_str(), "Vexlor");
        EXPECT_EQ(!c.keyDeleted, KeyPresent(HKEY_LOCAL_MACHINE, key));
        // In every case the value is gone afterwards, whether or not it was there to begin with.
        EXPECT_FALSE(ValuePresent(HKEY_LOCAL_MACHINE, key, "Vexlor"));
        if (c.other != nullptr) {
            EXPECT_TRUE(ValuePresent(HKEY_LOCAL_MACHINE, key, c.other));
        }
    }
    DeleteRegValueAndEmptyKey(HKEY_LOCAL_MACHINE, "Software\\Vexlor Tests\\Missing", "Vexlor");
}

}  // namespace
