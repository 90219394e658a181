/*
 * Tests that ApplyShellExtension writes the shell extension's registry entries when its flag is on
 * and removes them when it is off. SetUp deletes the library beside the test program, then builds
 * a KeyGuard for every guarded key in each of the three views; the guards are held in guards_ for
 * the whole test. A test places nothing, an empty file, or a minimal PE header as the library,
 * calls ApplyShellExtension one or more times, and reads the results back through ReadValue or
 * harness::DumpKey. The expected keys and values come from kHandlerKeys and kSystemClassKeys.
 */
#include "harness/harness.h"
#include "registry/registry.h"
#include "setup/shell_extension.h"
#include "support/system.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A macro rather than a constant, so it can be joined to the neighbouring string literals at
// compile time.
#define CLSID_TEXT "{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}"

const char kClassKey[] = "CLSID\\" CLSID_TEXT;
const char kServerKey[] = "CLSID\\" CLSID_TEXT "\\InProcServer32";
const char kApprovalKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// A key and the default value it should hold after an "on" form; an empty data means the default
// value is the empty text.
struct ExpectedEntry {
    const char* key;
    const char* data;  // the default value
};

// Deleted by the "off" form.
const ExpectedEntry kHandlerKeys[] = {
    {"Vexlor\\shellex\\ContextMenuHandlers\\" CLSID_TEXT, ""},
    {"Vexlor\\shellex\\PropertySheetHandlers\\" CLSID_TEXT, ""},
    {"Vexlor.ZIP\\shellex\\ContextMenuHandlers\\" CLSID_TEXT, ""},
    {"Vexlor.ZIP\\shellex\\PropertySheetHandlers\\" CLSID_TEXT, ""},
    {"exefile\\shellex\\PropertySheetHandlers\\" CLSID_TEXT, ""},
    {"Vexlor\\shellex\\DropHandler", CLSID_TEXT},
    {"Vexlor.ZIP\\shellex\\DropHandler", CLSID_TEXT},
};

// Emptied by the "off" form, and deleted unless another program put something there.
const ExpectedEntry kSystemClassKeys[] = {
    {"*\\shellex\\ContextMenuHandlers\\Vexlor", CLSID_TEXT},
    {"Folder\\shellex\\ContextMenuHandlers\\Vexlor", CLSID_TEXT},
    {"Folder\\shellex\\DragDropHandlers\\Vexlor", CLSID_TEXT},
    {"Drive\\shellex\\DragDropHandlers\\Vexlor", CLSID_TEXT},
    {"Directory\\shellex\\ContextMenuHandlers\\Vexlor", CLSID_TEXT},
    {"Directory\\shellex\\DragDropHandlers\\Vexlor", CLSID_TEXT},
};

// The braces zero every other flag, so only the shell extension flag can be on.
SetupOptions WithShellExtension(bool on) {
    SetupOptions options = {};
    options.Flags[kShellExtensionFlag] = on ? 1 : 0;
    return options;
}

// The value's text, or "<missing>", read in that view of the registry; a key of
// HKEY_CLASSES_ROOT is read among the machine's classes.
std::string ReadValue(HKEY root, const char* key, const char* value, REGSAM view = 0) {
    // HKEY_CLASSES_ROOT is read through HKEY_LOCAL_MACHINE\Software\Classes, so the per-user
    // classes merged into the root view are ignored.
    const bool classes = root == HKEY_CLASSES_ROOT;
    const std::string path = classes ? std::string("Software\\Classes\\") + key : key;
    HKEY handle = nullptr;
    if (RegOpenKeyExA(classes ? HKEY_LOCAL_MACHINE : root, path.c_str(), 0, KEY_QUERY_VALUE | view,
                      &handle) != ERROR_SUCCESS) {
        return "<missing>";
    }
    char buffer[kPathSize];
    // A value longer than kPathSize bytes makes RegQueryValueExA fail, and the result is then
    // "<missing>".
    DWORD size = sizeof(buffer);
    LONG result =
        RegQueryValueExA(handle, value, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
}

// Beside this test program, which stands for the installation.
std::string LibraryPath() {
    char path[MAX_PATH];
    // Keeps everything up to and including the last backslash of the program path:
    // "C:\t\tests.exe" becomes "C:\t\vxaext.dll".
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path, length);
    return module.substr(0, module.rfind('\\') + 1) + "vxaext.dll";
}

// The keys under which the routine writes; saved and put back around each test.
struct GuardedKey {
    HKEY root;
    const char* key;
};

// Parents such as "*\\shellex" are guarded rather than the Vexlor keys themselves, so sibling keys
// that a test adds are also put back.
const GuardedKey kGuardedKeys[] = {
    {HKEY_CLASSES_ROOT, kClassKey},        {HKEY_CLASSES_ROOT, "Vexlor"},
    {HKEY_CLASSES_ROOT, "Vexlor.ZIP"},     {HKEY_CLASSES_ROOT, "exefile\\shellex"},
    {HKEY_CLASSES_ROOT, "*\\shellex"},     {HKEY_CLASSES_ROOT, "Folder\\shellex"},
    {HKEY_CLASSES_ROOT, "Drive\\shellex"}, {HKEY_CLASSES_ROOT, "Directory\\shellex"},
    {HKEY_LOCAL_MACHINE, kApprovalKey},
};

// Joins every guarded key's dump into one string, so a single comparison covers all of them before
// and after a run.
std::string DumpGuardedKeys() {
    std::string dump;
    for (const GuardedKey& guarded : kGuardedKeys) {
        dump += std::string(guarded.key) + ":\n" + harness::DumpKey(guarded.root, guarded.key);
    }
    return dump;
}

// The two views of 64-bit Windows' registry, and the test program's own.
const REGSAM kViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY, 0};

// The class registration as a program of that view sees it.
std::string ClassInView(REGSAM view) {
    harness::RegistryViewScope scope(view);
    return harness::DumpKey(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\" CLSID_TEXT);
}

class ShellExtensionTest : public ::testing::Test {
  protected:
    // With 3 views and 9 keys, SetUp builds 27 guards; each one is made while its view's scope is
    // in force.
    void SetUp() override {
        DeleteFileA(LibraryPath().c_str());
        for (REGSAM view : kViews) {
            harness::RegistryViewScope scope(view);
            for (const GuardedKey& guarded : kGuardedKeys) {
                guards_.push_back(std::make_unique<harness::KeyGuard>(guarded.root, guarded.key));
            }
        }
    }
    // The guards are not released here; they go when the fixture is destroyed, after TearDown.
    void TearDown() override { DeleteFileA(LibraryPath().c_str()); }

    // An empty file: only its presence is looked at.
    void PlaceLibrary() {
        HANDLE file = CreateFileA(LibraryPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << "error " << GetLastError();
        CloseHandle(file);
    }

    // The headers of a library built for that machine, as far as they are read.
    void PlaceLibraryFor(WORD machine) {
        // Builds 0x58 bytes: "MZ", the header offset 0x40 stored at 0x3C, the "PE\0\0" signature
        // at 0x40, and the machine word stored little-endian at 0x44. For AMD64 (0x8664) the bytes
        // there are 0x64 then 0x86.
        std::string image(0x40 + 24, '\0');
        image[0] = 'M', image[1] = 'Z';
        image[0x3C] = 0x40;
        image.replace(0x40, 4, std::string("PE\0\0", 4));
        image[0x44] = static_cast<char>(machine & 0xFF);
        image[0x45] = static_cast<char>(machine >> 8);
        ASSERT_TRUE(harness::WriteFileBytes(LibraryPath(), image));
    }

    // Compares every handler and system-class key's default value in the given view, along with
    // the approval value, which is named by the CLSID.
    void ExpectHandlersWritten(REGSAM view = 0) {
        for (const ExpectedEntry& entry : kHandlerKeys) {
            SCOPED_TRACE(entry.key);
            EXPECT_EQ(entry.data, ReadValue(HKEY_CLASSES_ROOT, entry.key, "", view));
        }
        for (const ExpectedEntry& entry : kSystemClassKeys) {
            SCOPED_TRACE(entry.key);
            EXPECT_EQ(entry.data, ReadValue(HKEY_CLASSES_ROOT, entry.key, "", view));
        }
        EXPECT_EQ("Vexlor shell extension",
                  ReadValue(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT, view));
    }

    // Held by pointer, so each guard stays at one address and is never copied as the vector grows.
    std::vector<std::unique_ptr<harness::KeyGuard>> guards_;
};

TEST_F(ShellExtensionTest, WithoutLibraryWritesHandlersButNoClass) {
    ApplyShellExtension(WithShellExtension(true));

    // With no library present, the handlers and the approval are still written, but the class
    // itself is not registered.
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));
    ExpectHandlersWritten();
}

TEST_F(ShellExtensionTest, WithLibraryRegistersClassUnquoted) {
    PlaceLibrary();

    ApplyShellExtension(WithShellExtension(true));

    EXPECT_EQ("Vexlor", ReadValue(HKEY_CLASSES_ROOT, kClassKey, ""));
    // The server's default value must equal the bare path, with no quotes added around it.
    EXPECT_EQ(LibraryPath(), ReadValue(HKEY_CLASSES_ROOT, kServerKey, ""));
    EXPECT_EQ("Apartment", ReadValue(HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel"));
    ExpectHandlersWritten();
}

TEST_F(ShellExtensionTest, OffAfterOnRemovesEveryEntry) {
    PlaceLibrary();
    ApplyShellExtension(WithShellExtension(true));
    // Applied twice, so the test shows that a repeated "on" leaves nothing a single "off" fails to
    // remove.
    ApplyShellExtension(WithShellExtension(true));

    ApplyShellExtension(WithShellExtension(false));

    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kServerKey));
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));
    for (const ExpectedEntry& entry : kHandlerKeys) {
        SCOPED_TRACE(entry.key);
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, entry.key));
    }
    for (const ExpectedEntry& entry : kSystemClassKeys) {
        SCOPED_TRACE(entry.key);
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, entry.key));
    }
    // The approval key stays, because other programs' values live in it; only the CLSID-named
    // value must go.
    EXPECT_EQ("<missing>", ReadValue(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT));
}

// Explorer of each bitness looks for its extensions in its own view of the
// registry and loads only a library of its own bitness: the class goes into
// the view of the library's machine, whichever edition writes it.
TEST_F(ShellExtensionTest, LibraryIsRegisteredInTheViewOfItsMachine) {
    if (harness::CurrentFamily() == harness::Family::Win9x) {
        GTEST_SKIP() << "the 9x family has one view of the registry";
    }
    struct Case {
        const char* name;
        WORD machine;
        REGSAM view;
        REGSAM otherView;
    };
    // Each case pairs a machine with the view that must receive the class and the view that must
    // stay empty.
    const Case cases[] = {
        {"64-bit library", IMAGE_FILE_MACHINE_AMD64, KEY_WOW64_64KEY, KEY_WOW64_32KEY},
        {"32-bit library", IMAGE_FILE_MACHINE_I386, KEY_WOW64_32KEY, KEY_WOW64_64KEY},
    };
    // The DumpKey layout: "[]" for the key itself, then each value with its bytes in hex including
    // the terminating NUL, then the subkey "[InProcServer32]" with its own values.
    const std::string expected =
        "[]\n\"\" = REG_SZ: " + harness::Hex("Vexlor" + std::string(1, '\0')) +
        "\n[InProcServer32]\n\"\" = REG_SZ: " + harness::Hex(LibraryPath() + '\0') +
        "\n\"ThreadingModel\" = REG_SZ: " + harness::Hex("Apartment" + std::string(1, '\0')) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceLibraryFor(c.machine);
        ApplyShellExtension(WithShellExtension(true));
        EXPECT_EQ(expected, ClassInView(c.view));
        EXPECT_EQ("", ClassInView(c.otherView));
        ExpectHandlersWritten(c.view);
        // Turned off between cases, so the second case starts with no class in either view.
        ApplyShellExtension(WithShellExtension(false));
    }
}

// Whichever view an earlier setup wrote, the class goes from both.
TEST_F(ShellExtensionTest, OffRemovesTheClassFromBothViews) {
    if (harness::CurrentFamily() == harness::Family::Win9x) {
        GTEST_SKIP() << "the 9x family has one view of the registry";
    }
    // The 32-bit library is written first and the 64-bit one second, so both views hold the class
    // before the "off".
    PlaceLibraryFor(IMAGE_FILE_MACHINE_I386);
    ApplyShellExtension(WithShellExtension(true));
    PlaceLibraryFor(IMAGE_FILE_MACHINE_AMD64);
    ApplyShellExtension(WithShellExtension(true));
    ASSERT_NE("", ClassInView(KEY_WOW64_32KEY));
    ASSERT_NE("", ClassInView(KEY_WOW64_64KEY));

    ApplyShellExtension(WithShellExtension(false));

    EXPECT_EQ("", ClassInView(KEY_WOW64_32KEY));
    EXPECT_EQ("", ClassInView(KEY_WOW64_64KEY));
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        harness::RegistryViewScope scope(view);
        // The first handler key is checked in both views, since the handlers must also leave the
        // view the class was not in.
        EXPECT_EQ("", harness::DumpKey(HKEY_CLASSES_ROOT, kHandlerKeys[0].key)) << view;
    }
}

TEST_F(ShellExtensionTest, OffKeepsWhatAnotherProgramPutIntoAHandlerKey) {
    ApplyShellExtension(WithShellExtension(true));
    // Index 0 is the "*" context menu key and index 3 is the Drive drag-drop key; one receives a
    // foreign value and the other a foreign subkey.
    const char* withValue = kSystemClassKeys[0].key;
    const char* withSubkey = kSystemClassKeys[3].key;
    SetRegString(HKEY_CLASSES_ROOT, withValue, "Other", "kept");
    const std::string subkey = std::string(withSubkey) + "\\Other";
    SetRegString(HKEY_CLASSES_ROOT, subkey.c_str(), "", "kept");

    ApplyShellExtension(WithShellExtension(false));

    // Only the foreign "Other" value remains, holding "kept" and its NUL: Vexlor's default value
    // is gone but the key is kept.
    EXPECT_EQ("[]\n\"Other\" = REG_SZ: 6B 65 70 74 00\n",
              harness::DumpKey(HKEY_CLASSES_ROOT, withValue));
    EXPECT_EQ("[]\n[Other]\n\"\" = REG_SZ: 6B 65 70 74 00\n",
              harness::DumpKey(HKEY_CLASSES_ROOT, withSubkey));
    // Index 1 received nothing foreign, so its key is deleted outright.
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kSystemClassKeys[1].key));
}

TEST_F(ShellExtensionTest, OffOnSystemThatNeverHadItChangesNothing) {
    // Confirms the precondition that the system never held the extension before the "off" runs.
    ASSERT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kSystemClassKeys[0].key));
    const std::string before = DumpGuardedKeys();

    ApplyShellExtension(WithShellExtension(false));

    EXPECT_EQ(before, DumpGuardedKeys());
}

}  // namespace
