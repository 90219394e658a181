#include "setup/program_registration.h"

#include <windows.h>
#include <shlobj.h>

#include "lang/messages.h"
#include "registry/registry.h"
#include "setup/archive_types.h"
#include "setup/associations.h"
#include "support/system.h"
#include "support/text.h"

namespace {

const char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe";
const char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver";
const char kVexlorProgram[] = "Vexlor.exe";

struct ProgId {
    const char* name;
    int description;  // message id
    const char* iconFormat;
};

const ProgId kProgIds[] = {
    {kArchiveProgId, MSG_ARCHIVE_TYPE, "%s,0"},
    {kZipProgId, MSG_ZIP_ARCHIVE_TYPE, "%s,0"},
    {kRecoveryProgId, MSG_RECOVERY_VOLUME_TYPE, "%s,1"},
};

void WriteProgId(const ProgId& progId, const char* program) {
    char command[kPathSize];
    char icon[kPathSize];
    char key[kKeyNameSize];
    if (!FormatText(command, sizeof(command), "\"%s\" \"%%1\"", program) ||
        !FormatText(icon, sizeof(icon), progId.iconFormat, program)) {
        return;
    }
    SetRegString(HKEY_CLASSES_ROOT, progId.name, "", GetMessageText(progId.description));
    FormatText(key, sizeof(key), "%s\\shell\\open\\command", progId.name);
    SetRegString(HKEY_CLASSES_ROOT, key, "", command);
    FormatText(key, sizeof(key), "%s\\DefaultIcon", progId.name);
    SetRegString(HKEY_CLASSES_ROOT, key, "", icon);
}

}  // namespace

void WriteAppPath() {
    char program[kPathSize];
    char directory[kPathSize];
    if (PathBesideProgram(kVexlorProgram, program, sizeof(program))) {
        SetRegString(HKEY_LOCAL_MACHINE, kAppPathKey, "", program);
    }
    // Setup runs in the installation folder, which need not hold this program.
    if (GetCurrentFolder(directory, sizeof(directory))) {
        SetRegString(HKEY_LOCAL_MACHINE, kAppPathKey, "Path", directory);
    }
}

void WriteProgIds() {
    char program[kPathSize];
    if (PathBesideProgram(kVexlorProgram, program, sizeof(program))) {
        for (const ProgId& progId : kProgIds) {
            WriteProgId(progId, program);
        }
        ClaimRecoveryExtension();
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void WriteUninstallEntry() {
    char program[kPathSize];
    char command[kPathSize];
    SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName",
                 GetMessageText(MSG_DISPLAY_NAME));
    // Quoted: a bare path with blanks would start a planted "C:\Program.exe".
    if (GetProgramPath(program, sizeof(program)) &&
        FormatText(command, sizeof(command), "\"%s\"", program)) {
        SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", command);
    }
}
