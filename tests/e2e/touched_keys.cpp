/*
 * Builds the registry and file fixtures for the uninstall end-to-end tests. TouchedKeys lists
 * every key tree from the header's tables plus the numbered volume extensions, and
 * GuardTouchedKeys wraps each one in a harness::KeyGuard. The Give functions then seed other
 * programs' values through PutValue and PutText, and OtherProgramsState dumps those keys so that
 * two snapshots can be compared as plain strings. SetupFolder and LayOutEarlierVersion resolve
 * shell folders through SpecialFolder and lay out the files left behind by an earlier install.
 */
#include "e2e/touched_keys.h"

#include <shlobj.h>
#include <stdio.h>

#include <gtest/gtest.h>

namespace uninstall_test {

std::vector<KeyName> TouchedKeys() {
    std::vector<KeyName> keys;
    for (const char* key : kClassKeys) {
        keys.push_back({HKEY_CLASSES_ROOT, key});
    }
    for (const Key& key : kOtherKeys) {
        keys.push_back({key.root, key.path, key.view});
    }
    for (const char* owner : kHandlerOwners) {
        keys.push_back({HKEY_CLASSES_ROOT, owner});
    }
    // Adds ".v00" through ".v99": four characters plus the terminator fit in the 8-byte buffer.
    for (int number = 0; number < 100; ++number) {
        char volume[8];
        snprintf(volume, sizeof(volume), ".v%02d", number);
        keys.push_back({HKEY_CLASSES_ROOT, volume});
    }
    return keys;
}

std::vector<std::unique_ptr<harness::KeyGuard>> GuardTouchedKeys() {
    std::vector<std::unique_ptr<harness::KeyGuard>> guards;
    for (const KeyName& key : TouchedKeys()) {
        // The scope lives only for this iteration, so each guard is built while its own key's view
        // is selected, and a view of 0 keeps the program's own view.
        harness::RegistryViewScope view(key.view);
        guards.emplace_back(new harness::KeyGuard(key.root, key.path.c_str()));
    }
    return guards;
}

void PutValue(const char* key, const char* name, DWORD type, const std::string& bytes) {
    HKEY handle = nullptr;
    // ASSERT_EQ returns only from PutValue, so a failed create skips this write while the calling
    // test goes on.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &handle, nullptr));
    RegSetValueExA(handle, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(handle);
}

void PutText(const char* key, const char* name, const std::string& text) {
    // The stored size counts the terminator, so an empty text is written as a single zero byte.
    PutValue(key, name, REG_SZ, text + '\0');
}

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
    // Four zero bytes make a REG_DWORD value of zero.
    PutValue(".zip\\ShellNew\\Config", "IsFolder", REG_DWORD, std::string(4, '\0'));
    // Longer than an older setup's record could read, and of another type.
    PutText(".cab", "", "OtherCab.Archive" + std::string(600, 'c'));
    PutText(".cab", "Content Type", "application/vnd.ms-cab-compressed");
    PutText(".cab", "PerceivedType", "compressed");
    PutValue(".cab\\ShellNew", "Data", REG_BINARY, std::string("MSCF\0\0\0\0", 8));
    PutText(".cab\\ShellNew", "Command", "othercab.exe /new \"%1\"");
    PutText(".cab\\ShellNew\\Config", "NoExtension", "");
    PutValue(".7z", "", REG_EXPAND_SZ, std::string("%OtherSevenZip%.Archive") + '\0');
    PutText(".7z", "Content Type", "application/x-7z-compressed" + std::string(700, 's'));
    // A REG_NONE value with no data at all, sized 0.
    PutValue(".7z\\OpenWithProgids", "Other.Viewer", REG_NONE, "");
    PutText(".7z\\ShellNew", "NullFile", "");
    PutValue(".7z\\ShellNew", "Flags", REG_DWORD, std::string("\x04\0\0\0", 4));
    PutText(".v05", "", "OtherVolume.Part");
    PutText(".v05", "Content Type", "application/x-volume");
    PutText(".v57", "", "Elsewhere.Part");
    PutText(".rev", "", "OtherRecovery.Volume");
    PutText(".rev\\OtherRecovery.Data", "", "kept");
}

void GiveHandlersToOtherPrograms() {
    const char* const kHandlers[] = {
        "*\\shellex\\ContextMenuHandlers\\OtherTool",
        "Folder\\shellex\\ContextMenuHandlers\\OtherTool",
        "Folder\\shellex\\DragDropHandlers\\OtherTool",
        "Drive\\shellex\\DragDropHandlers\\OtherTool",
        "Directory\\shellex\\ContextMenuHandlers\\OtherTool",
        "Directory\\shellex\\DragDropHandlers\\OtherTool",
    };
    for (const char* key : kHandlers) {
        // Every one of the six handler keys gets the same class id as its default value, sitting
        // beside the keys the shell extension adds under these classes.
        PutText(key, "", "{0C7A3E52-9D14-4B8E-A6F1-2E5B8C9D0A17}");
    }
}

std::string OtherProgramsState() {
    std::string state;
    for (const char* key : kOtherProgramsKeys) {
        // Each key's name goes on its own line before its dump, and keys follow the table order,
        // so equal strings mean equal state for every listed key.
        state += std::string(key) + "\n" + harness::DumpKey(HKEY_CLASSES_ROOT, key);
    }
    return state;
}

namespace {

std::string SpecialFolder(int folder) {
    // Starting from an empty string means a failed lookup returns "" rather than garbage; FALSE
    // asks the shell not to create the folder.
    char path[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, path, folder, FALSE);
    return path;
}

}  // namespace

std::string SetupFolder(int userFolder) {
    // On the 9x family the setup writes into the user's own folder, so it is returned unchanged.
    if (harness::CurrentFamily() != harness::Family::Nt) {
        return SpecialFolder(userFolder);
    }
    const struct {
        int user;
        int common;
    } kFolders[] = {
        {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY},
        {CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU},
        {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS},
    };
    for (const auto& folder : kFolders) {
        if (folder.user == userFolder) {
            return SpecialFolder(folder.common);
        }
    }
    // A folder outside the table records a non-fatal failure and yields "", so callers go on with
    // paths such as "\Vexlor".
    ADD_FAILURE() << "no folder of all users for folder " << userFolder;
    return "";
}

std::string SetupGroup() {
    return SetupFolder(CSIDL_PROGRAMS) + "\\Vexlor";
}

std::string UserGroup() {
    return SpecialFolder(CSIDL_PROGRAMS) + "\\Vexlor";
}

std::vector<std::string> LayOutEarlierVersion() {
    const std::string desktop = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string group = UserGroup();
    const std::vector<std::string> files = {
        desktop + "\\Vexlor.lnk",
        desktop + "\\Vexlor.vxn",
        SpecialFolder(CSIDL_STARTMENU) + "\\Vexlor.lnk",
        group + "\\Vexlor.lnk",
    };
    // The group is removed first so that leftovers from an earlier test cannot remain beside the
    // new files.
    harness::RemoveTree(group);
    EXPECT_TRUE(harness::MakeFolders(group)) << group;
    for (const std::string& file : files) {
        EXPECT_TRUE(harness::WriteFileBytes(file, "an earlier version's")) << file;
    }
    // The user's file is kept out of the returned list, so tests can check separately that it and
    // its group survive.
    EXPECT_TRUE(harness::WriteFileBytes(group + "\\my notes.txt", "the user's own"));
    return files;
}

}  // namespace uninstall_test
