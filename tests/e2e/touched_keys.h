// The keys and files of other programs that a setup and its uninstall touch:
// saved before a test and put back after it, and a machine where other
// programs own some of Vexlor's extensions before the setup.
#ifndef VEXLOR_TESTS_E2E_TOUCHED_KEYS_H
#define VEXLOR_TESTS_E2E_TOUCHED_KEYS_H

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace uninstall_test {

// A key in a view of the registry of 64-bit Windows (0: the test program's own).
struct Key {
    HKEY root;
    const char* path;
    REGSAM view = 0;
};

// Every key that setup writes or takes over, with its subkeys.
inline const char* const kClassKeys[] = {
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
    "Applications\\Vexlor.exe",
    // The shell extension's class and its handler of program files.
    "CLSID\\{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}",
    "exefile\\shellex\\PropertySheetHandlers\\{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}",
};
// The keys elsewhere that setup writes.
inline const Key kOtherKeys[] = {
    {HKEY_CURRENT_USER, "Software\\Vexlor"},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe"},
    {HKEY_LOCAL_MACHINE,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver"},
    {HKEY_LOCAL_MACHINE,
     "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved"},
    // The records of the extensions' previous owners.
    {HKEY_LOCAL_MACHINE, "Software\\Vexlor"},
    // Where 64-bit Explorer finds the programs that open files.
    {HKEY_LOCAL_MACHINE, "Software\\RegisteredApplications", KEY_WOW64_64KEY},
};
// The system classes under which the shell extension hooks in by keys named "Vexlor".
inline const char* const kHandlerOwners[] = {"*", "Folder", "Drive", "Directory"};

// The keys of other programs that GiveKeysToOtherPrograms writes.
inline const char* const kOtherProgramsKeys[] = {".zip", ".cab", ".7z", ".v05", ".v57", ".rev"};

struct KeyName {
    HKEY root;
    std::string path;
    REGSAM view = 0;
};

// Every key tree that setup and uninstall may touch, the 100 volume extensions
// included.
std::vector<KeyName> TouchedKeys();
// Saves each of them and puts it back exactly on destruction.
std::vector<std::unique_ptr<harness::KeyGuard>> GuardTouchedKeys();

void PutValue(const char* key, const char* name, DWORD type, const std::string& bytes);
void PutText(const char* key, const char* name, const std::string& text);
// Other programs own ".zip", ".cab" and ".7z" (with "Content Type", New menu
// entries with "Data", "Command" and a subkey, long and typed values among
// them), ".v05", ".v57" and ".rev".
void GiveKeysToOtherPrograms();
// Other programs' handlers under the system classes where the shell extension
// hooks in, as a machine with other tools installed holds them.
void GiveHandlersToOtherPrograms();
// The dump of those keys.
std::string OtherProgramsState();

// The folder that the setup writes in for one of the user's own
// (CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU or CSIDL_PROGRAMS): on the NT family
// the one of all users, on the 9x family that one itself.
std::string SetupFolder(int userFolder);
// The program group "Vexlor" that the setup makes there.
std::string SetupGroup();
// The program group "Vexlor" in the user's own Programs folder.
std::string UserGroup();

// What an earlier version left in the user's own folders, which the NT family
// only ever cleans: the shortcut on the desktop with a piece of a cut-off write
// beside it, the one in the Start menu, and the program group with its shortcut
// and a file of the user's, which keeps the group. Laid out afresh; returns the
// paths of the earlier version's own files.
std::vector<std::string> LayOutEarlierVersion();

}  // namespace uninstall_test

#endif
