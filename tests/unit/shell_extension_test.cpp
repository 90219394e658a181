#include "registry/registry.h"
#include "setup/shell_extension.h"
#include "support/system.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#define CLSID_TEXT "{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}"

const char kClassKey[] = "CLSID\\" CLSID_TEXT;
const char kServerKey[] = "CLSID\\" CLSID_TEXT "\\InProcServer32";
const char kApprovalKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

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

// Emptied by the "off" form, never deleted.
const ExpectedEntry kSystemClassKeys[] = {
    {"*\\shellex\\ContextMenuHandlers\\Vexlor", CLSID_TEXT},
    {"Folder\\shellex\\ContextMenuHandlers\\Vexlor", CLSID_TEXT},
    {"Folder\\shellex\\DragDropHandlers\\Vexlor", CLSID_TEXT},
    {"Drive\\shellex\\DragDropHandlers\\Vexlor", CLSID_TEXT},
    {"Directory\\shellex\\ContextMenuHandlers\\Vexlor", CLSID_TEXT},
    {"Directory\\shellex\\DragDropHandlers\\Vexlor", CLSID_TEXT},
};

SetupOptions WithShellExtension(bool on) {
    SetupOptions options = {};
    options.Flags[kShellExtensionFlag] = on ? 1 : 0;
    return options;
}

// The value's text, or "<missing>".
std::string ReadValue(HKEY root, const char* key, const char* value) {
    char buffer[kPathSize];
    if (!GetRegString(root, key, value, buffer, "", sizeof(buffer))) {
        return "<missing>";
    }
    return buffer;
}

std::string LibraryPath() {
    char path[kPathSize];
    EXPECT_TRUE(PathBesideProgram("vxaext.dll", path, kPathSize));
    return path;
}

// Puts back the part of the registry a test may touch: keys that did not exist
// go again with everything under them, and the approval value gets its old state.
class RegistryRestorer {
  public:
    void Watch(HKEY root, const std::string& key) {
        for (size_t end = key.find('\\');; end = key.find('\\', end + 1)) {
            std::string part = key.substr(0, end);
            if (!RegKeyExists(root, part.c_str())) {
                created_.push_back({root, part});
                return;
            }
            if (end == std::string::npos) {
                return;
            }
        }
    }
    void WatchApproval() {
        approvalBefore_ = ReadValue(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT);
        Watch(HKEY_LOCAL_MACHINE, kApprovalKey);
    }
    ~RegistryRestorer() {
        if (approvalBefore_ == "<missing>") {
            DeleteRegValue(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT);
        } else {
            SetRegString(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT, approvalBefore_.c_str());
        }
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            DeleteRegTree(it->first, it->second.c_str());
        }
    }

  private:
    std::vector<std::pair<HKEY, std::string>> created_;
    std::string approvalBefore_;
};

class ShellExtensionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeleteFileA(LibraryPath().c_str());
        restorer_.Watch(HKEY_CLASSES_ROOT, kServerKey);
        for (const ExpectedEntry& entry : kHandlerKeys) {
            restorer_.Watch(HKEY_CLASSES_ROOT, entry.key);
        }
        for (const ExpectedEntry& entry : kSystemClassKeys) {
            restorer_.Watch(HKEY_CLASSES_ROOT, entry.key);
        }
        restorer_.WatchApproval();
    }
    void TearDown() override { DeleteFileA(LibraryPath().c_str()); }

    // An empty file: only its presence is looked at.
    void PlaceLibrary() {
        HANDLE file = CreateFileA(LibraryPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << "error " << GetLastError();
        CloseHandle(file);
    }

    void ExpectHandlersWritten() {
        for (const ExpectedEntry& entry : kHandlerKeys) {
            SCOPED_TRACE(entry.key);
            EXPECT_EQ(entry.data, ReadValue(HKEY_CLASSES_ROOT, entry.key, ""));
        }
        for (const ExpectedEntry& entry : kSystemClassKeys) {
            SCOPED_TRACE(entry.key);
            EXPECT_EQ(entry.data, ReadValue(HKEY_CLASSES_ROOT, entry.key, ""));
        }
        EXPECT_EQ("Vexlor shell extension",
                  ReadValue(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT));
    }

    RegistryRestorer restorer_;
};

TEST_F(ShellExtensionTest, WithoutLibraryWritesHandlersButNoClass) {
    ApplyShellExtension(WithShellExtension(true));

    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));
    ExpectHandlersWritten();
}

TEST_F(ShellExtensionTest, WithLibraryRegistersClassUnquoted) {
    PlaceLibrary();

    ApplyShellExtension(WithShellExtension(true));

    EXPECT_EQ("Vexlor", ReadValue(HKEY_CLASSES_ROOT, kClassKey, ""));
    EXPECT_EQ(LibraryPath(), ReadValue(HKEY_CLASSES_ROOT, kServerKey, ""));
    EXPECT_EQ("Apartment", ReadValue(HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel"));
    ExpectHandlersWritten();
}

TEST_F(ShellExtensionTest, OffAfterOnLeavesOnlyEmptySystemClassKeys) {
    PlaceLibrary();
    ApplyShellExtension(WithShellExtension(true));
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
        EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, entry.key));
        EXPECT_EQ("<missing>", ReadValue(HKEY_CLASSES_ROOT, entry.key, ""));
    }
    EXPECT_EQ("<missing>", ReadValue(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT));
}

TEST_F(ShellExtensionTest, OffOnSystemThatNeverHadItCreatesNothing) {
    ApplyShellExtension(WithShellExtension(false));

    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));
    for (const ExpectedEntry& entry : kHandlerKeys) {
        SCOPED_TRACE(entry.key);
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, entry.key));
    }
    for (const ExpectedEntry& entry : kSystemClassKeys) {
        SCOPED_TRACE(entry.key);
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, entry.key));
    }
    EXPECT_EQ("<missing>", ReadValue(HKEY_LOCAL_MACHINE, kApprovalKey, CLSID_TEXT));
}

}  // namespace
