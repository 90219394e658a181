#include "setup/program_registration.h"

#include <windows.h>
#include <shlobj.h>

#include "lang/messages.h"
#include "registry/registry.h"
#include "setup/archive_types.h"
#include "setup/associations.h"
#include "setup/installation_size.h"
#include "support/entry_name.h"
#include "support/system.h"
#include "support/text.h"
#include "support/version_info.h"

const char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe";
const char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver";
const char kVexlorProgram[] = "Vexlor.exe";
#define APPLICATION_KEY "Applications\\Vexlor.exe"
const char kApplicationKey[] = APPLICATION_KEY;
const char kRegisteredAppName[] = "Vexlor";

namespace {

#define CAPABILITIES_KEY APPLICATION_KEY "\\Capabilities"
const char kRegisteredApplicationsKey[] = "Software\\RegisteredApplications";
// Under HKEY_LOCAL_MACHINE: in the classes, which 64-bit Windows shares between
// its views since 7, so that 64-bit Explorer finds them whichever edition wrote them.
const char kCapabilitiesPath[] = "Software\\Classes\\" CAPABILITIES_KEY;

// Windows lists the program by these names in "Open with" and in its page of
// default programs.
struct ApplicationText {
    const char* key;
    const char* valueName;
    int message;
};

const ApplicationText kApplicationTexts[] = {
    {APPLICATION_KEY, "FriendlyAppName", MSG_DISPLAY_NAME},
    {CAPABILITIES_KEY, "ApplicationName", MSG_DISPLAY_NAME},
    {CAPABILITIES_KEY, "ApplicationDescription", MSG_SHORTCUT_DESCRIPTION},
};

struct ProgId {
    const char* name;
    int description;  // message id
    const char* iconFormat;
};

// The application's own key opens archives as the program identifiers do.
const ProgId kProgIds[] = {
    {kArchiveProgId, MSG_ARCHIVE_TYPE, "%s,0"},
    {kZipProgId, MSG_ZIP_ARCHIVE_TYPE, "%s,0"},
    {kRecoveryProgId, MSG_RECOVERY_VOLUME_TYPE, "%s,1"},
    {kApplicationKey, MSG_DISPLAY_NAME, "%s,0"},
};

void WriteProgId(const ProgId& progId, const char* program) {
    char command[kPathSize];
    char icon[kPathSize];
    char key[kKeyNameSize];
    if (!FormatText(command, sizeof(command), "\"%s\" \"%%1\"", program) ||
        !FormatText(icon, sizeof(icon), progId.iconFormat, program)) {
        return;
    }
    SetRegString(kMachineClasses, progId.name, "", GetMessageText(progId.description));
    FormatText(key, sizeof(key), "%s\\shell\\open\\command", progId.name);
    SetRegString(kMachineClasses, key, "", command);
    FormatText(key, sizeof(key), "%s\\DefaultIcon", progId.name);
    SetRegString(kMachineClasses, key, "", icon);
}

// Every extension of the fourteen types, whichever the user ticked: Windows
// offers Vexlor for each, and each user chooses.
void WriteTypes() {
    for (const ArchiveType& type : ArchiveTypeTable) {
        char extension[kExtensionSize];
        for (const char* rest = type.extensions;
             (rest = NextExtension(rest, extension, sizeof(extension))) != nullptr;) {
            SetRegString(kMachineClasses, APPLICATION_KEY "\\SupportedTypes", extension, "");
            SetRegString(kMachineClasses, CAPABILITIES_KEY "\\FileAssociations", extension,
                         type.progId);
        }
    }
}

// 64-bit Explorer reads only the 64-bit view of this key.
REGSAM RegisteredApplicationsView() {
    return RunsOn64BitWindows() ? KEY_WOW64_64KEY : 0;
}

// The value that names the capabilities goes last, once they are whole.
void WriteCapabilities() {
    for (const ApplicationText& text : kApplicationTexts) {
        SetRegString(kMachineClasses, text.key, text.valueName, GetMessageText(text.message));
    }
    WriteTypes();
    RegistryView view(RegisteredApplicationsView());
    SetRegString(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, kRegisteredAppName,
                 kCapabilitiesPath);
}

}  // namespace

void WriteAppPath() {
    char program[kPathSize];
    char directory[kPathSize];
    if (PathBesideProgram(kVexlorProgram, program, sizeof(program))) {
        SetRegString(HKEY_LOCAL_MACHINE, kAppPathKey, "", program);
    }
    // The folder that holds this program, never the current one, which whoever
    // started the setup chose.
    if (GetProgramFolder(directory, sizeof(directory))) {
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
        WriteCapabilities();
    }
}

void RemoveCapabilities() {
    RegistryView view(RegisteredApplicationsView());
    DeleteRegValueAndEmptyKey(HKEY_LOCAL_MACHINE, kRegisteredApplicationsKey, kRegisteredAppName);
}

// Explorer keeps the icons, names and handlers of the classes it has seen:
// told once every class key is in place, it takes them up before the call
// returns. A run that changed none has nothing to tell, and the wait would be
// most of its time.
void NotifyClassesChanged() {
    if (MachineClassesChanged()) {
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST | SHCNF_FLUSH, nullptr, nullptr);
    }
}

namespace {

// Values of the uninstall entry read from Vexlor.exe's version resource.
struct VersionValue {
    const char* valueName;
    const char* versionString;
};

const VersionValue kVersionValues[] = {
    {"DisplayVersion", "ProductVersion"},
    {"Publisher", "CompanyName"},
};

struct UninstallCommand {
    const char* valueName;
    const char* format;  // of the program's path
};

const UninstallCommand kUninstallCommands[] = {
    {"UninstallString", "\"%s\""},
    {"QuietUninstallString", "\"%s\" /s"},
};

// The entry offers neither a change nor a repair: the uninstall is all this program does.
const char* const kUnchangeableEntry[] = {"NoModify", "NoRepair"};

// A value that would not fit its buffer is left out rather than cut.
void WriteProgramValues(const char* program) {
    char text[kPathSize];
    // Quoted: a bare path with blanks would start a planted "C:\Program.exe".
    // Deployment tools run the quiet form for a removal without questions.
    for (const UninstallCommand& command : kUninstallCommands) {
        if (FormatText(text, sizeof(text), command.format, program)) {
            SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, command.valueName, text);
        }
    }
    // The folder that the uninstall empties and removes.
    if (GetInstallationFolder(program, text, sizeof(text))) {
        SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation", text);
    }
    DWORD kilobytes = 0;
    if (MeasureInstallation(program, &kilobytes)) {
        SetRegDword(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize", kilobytes);
    }
}

void WriteVexlorValues(const char* vexlor) {
    char text[kPathSize];
    // An icon location is not quoted: the system splits it at its last comma.
    if (FormatText(text, sizeof(text), "%s,0", vexlor)) {
        SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayIcon", text);
    }
    for (const VersionValue& value : kVersionValues) {
        if (GetVersionString(vexlor, value.versionString, text, sizeof(text))) {
            SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, value.valueName, text);
        }
    }
}

}  // namespace

void WriteUninstallEntry() {
    SetRegString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName",
                 GetMessageText(MSG_DISPLAY_NAME));
    char program[kPathSize];
    if (GetProgramPath(program, sizeof(program))) {
        WriteProgramValues(program);
    }
    char vexlor[kPathSize];
    if (PathBesideProgram(kVexlorProgram, vexlor, sizeof(vexlor))) {
        WriteVexlorValues(vexlor);
    }
    for (const char* name : kUnchangeableEntry) {
        SetRegDword(HKEY_LOCAL_MACHINE, kUninstallKey, name, 1);
    }
}
