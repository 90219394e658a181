#include "setup/associations.h"

#include <stdio.h>
#include <string.h>

#include "registry/registry.h"
#include "setup/archive_types.h"
#include "support/system.h"
#include "support/text.h"

namespace {

const char kContentType[] = "Content Type";
const char kFileNameValue[] = "FileName";
const char kNullFileValue[] = "NullFile";
const char kDataValue[] = "Data";

// The previous-owner record of an extension.
const char kExistValue[] = "Exist";
const char kTypeValue[] = "Type";
const char kContentValue[] = "Content";
const char kShellNewValue[] = "ShellNew";
// Recorded as "ShellNew" when the New menu entry had a "NullFile" but no file.
const char kNullFileMark = '*';

// Read limits: a value that does not fit counts as absent.
const int kOwnerSize = 512;  // the former default value and "Content Type"
const int kNullFileSize = 10;
const int kAssociatedSize = 80;

// Old-style volumes of VXA archives: ".v00", ".v01" and so on.
const int kClaimedVolumesNt = 30;
const int kClaimedVolumes9x = 100;
const int kVolumeCount = 100;  // handing back visits all of them on either family

// Empty archives for the New menu. Their first bytes are stored at run time, so
// that the program's image never holds a complete archive signature.
unsigned char VxaTemplate[20] = {
    0x00, 0x78, 0x61, 0x21, 0x1A, 0x07, 0x00,  // "Vxa!" 1A 07 00
    0xCF, 0x90,                                // header checksum
    0x73,                                      // header type
    0x00, 0x00,                                // flags
    0x0D, 0x00,                                // header size
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // reserved
};
unsigned char ZipTemplate[22] = {
    0x00, 0x4B, 0x05, 0x06,  // end of central directory: "PK" 05 06
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

struct NewMenuTemplate {
    unsigned char* bytes;
    DWORD size;
    unsigned char firstByte;
    const char* fileName;  // beside the program
};

// Rows 0 (VXA) and 1 (ZIP) of the archive type table have New menu entries.
const NewMenuTemplate kNewMenuTemplates[] = {
    {VxaTemplate, sizeof(VxaTemplate), 0x56, "vxanew.dat"},
    {ZipTemplate, sizeof(ZipTemplate), 0x50, "zipnew.dat"},
};
const int kNewMenuRowCount = sizeof(kNewMenuTemplates) / sizeof(kNewMenuTemplates[0]);
const int kTemplateReadSize = 32;  // more than either template
const int kVxaRow = 0;

// The keys of one extension: its own, its New menu entry and its record.
struct ExtensionKeys {
    const char* extension;
    char shellNew[kKeyNameSize];
    char record[kKeyNameSize];
};

bool IsVexlorProgId(const char* text) {
    return CompareNames(text, kArchiveProgId) == 0 || CompareNames(text, kZipProgId) == 0;
}

void StoreTemplateFirstBytes() {
    for (const NewMenuTemplate& entry : kNewMenuTemplates) {
        entry.bytes[0] = entry.firstByte;
    }
}

void SaveRecord(const ExtensionKeys& keys) {
    char type[kOwnerSize];
    char content[kOwnerSize];
    char fileName[kPathSize];
    char nullFile[kNullFileSize];
    GetRegString(HKEY_CLASSES_ROOT, keys.extension, "", type, "", sizeof(type));
    GetRegString(HKEY_CLASSES_ROOT, keys.extension, kContentType, content, "", sizeof(content));
    GetRegString(HKEY_CLASSES_ROOT, keys.shellNew, kFileNameValue, fileName, "", sizeof(fileName));
    bool hasNullFile = GetRegString(HKEY_CLASSES_ROOT, keys.shellNew, kNullFileValue, nullFile, "",
                                    sizeof(nullFile));
    SetSettingDword(keys.record, kExistValue, RegKeyExists(HKEY_CLASSES_ROOT, keys.extension));
    SetSettingString(keys.record, kTypeValue, type);
    SetSettingString(keys.record, kContentValue, content);
    const char nullFileMark[] = {kNullFileMark, '\0'};
    SetSettingString(keys.record, kShellNewValue,
                     fileName[0] == '\0' && hasNullFile ? nullFileMark : fileName);
}

// Calls visit for each volume extension from ".v00" up to count.
template <typename Visit>
void ForEachVolume(int count, Visit visit) {
    for (int number = 0; number < count; ++number) {
        char volume[kExtensionSize];
        FormatText(volume, sizeof(volume), ".v%02d", number);
        visit(volume);
    }
}

void ClaimVolumes() {
    int count = WinNtMajorVersion() != 0 ? kClaimedVolumesNt : kClaimedVolumes9x;
    ForEachVolume(count, [](const char* volume) {
        SetRegString(HKEY_CLASSES_ROOT, volume, "", kArchiveProgId);
        DeleteRegValue(HKEY_CLASSES_ROOT, volume, kContentType);
    });
}

// Writes the template file beside the program unless something of that name is
// there already; the New menu entry names the file either way.
void InstallTemplateFile(const NewMenuTemplate& entry, const char* shellNewKey) {
    char path[kPathSize];
    if (!PathBesideProgram(entry.fileName, path, sizeof(path))) {
        return;
    }
    if (!FileExists(path)) {
        FILE* file = fopen(path, "wb");
        if (file != nullptr) {
            fwrite(entry.bytes, 1, entry.size, file);
            fclose(file);
        }
    }
    SetRegString(HKEY_CLASSES_ROOT, shellNewKey, kFileNameValue, path);
}

void InstallNewMenuEntry(const NewMenuTemplate& entry, const char* shellNewKey) {
    DeleteRegKey(HKEY_CLASSES_ROOT, shellNewKey);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    if (UsesTemplateFiles(version.dwMajorVersion, version.dwMinorVersion)) {
        InstallTemplateFile(entry, shellNewKey);
    } else {
        SetRegBinary(HKEY_CLASSES_ROOT, shellNewKey, kDataValue, entry.bytes, entry.size);
    }
}

void Associate(const ExtensionKeys& keys, int row, const SetupOptions& options) {
    // A repeated setup never records Vexlor as its own previous owner.
    if (!IsAssociated(keys.extension)) {
        SaveRecord(keys);
    }
    SetRegString(HKEY_CLASSES_ROOT, keys.extension, "", ArchiveTypeTable[row].progId);
    DeleteRegValue(HKEY_CLASSES_ROOT, keys.extension, kContentType);
    if (row == kVxaRow) {
        ClaimVolumes();
    }
    if (row < kNewMenuRowCount && options.Flags[kShellExtensionFlag]) {
        InstallNewMenuEntry(kNewMenuTemplates[row], keys.shellNew);
    }
}

// On the older systems the New menu entry holds the template itself; handing
// back removes it, but never a "Data" value that another program wrote.
void RemoveTemplateData(const NewMenuTemplate& entry, const char* shellNewKey) {
    unsigned char data[kTemplateReadSize];
    DWORD size = GetRegBinary(HKEY_CLASSES_ROOT, shellNewKey, kDataValue, data, sizeof(data));
    if (size == entry.size && memcmp(data, entry.bytes, size) == 0) {
        DeleteRegValue(HKEY_CLASSES_ROOT, shellNewKey, kDataValue);
    }
}

void RestoreNewMenuEntry(const ExtensionKeys& keys, int row) {
    char shellNew[kPathSize];
    GetSettingString(keys.record, kShellNewValue, shellNew, "", sizeof(shellNew));
    DeleteRegValue(HKEY_CLASSES_ROOT, keys.shellNew, kFileNameValue);
    if (row < kNewMenuRowCount) {
        RemoveTemplateData(kNewMenuTemplates[row], keys.shellNew);
    }
    if (shellNew[0] == kNullFileMark) {
        SetRegString(HKEY_CLASSES_ROOT, keys.shellNew, kNullFileValue, "");
    } else if (shellNew[0] != '\0') {
        SetRegString(HKEY_CLASSES_ROOT, keys.shellNew, kFileNameValue, shellNew);
    }
}

void RestoreOwner(const ExtensionKeys& keys, int row, const char* type, const char* content) {
    SetRegString(HKEY_CLASSES_ROOT, keys.extension, "", type);
    if (content[0] != '\0') {
        SetRegString(HKEY_CLASSES_ROOT, keys.extension, kContentType, content);
    } else {
        DeleteRegValue(HKEY_CLASSES_ROOT, keys.extension, kContentType);
    }
    RestoreNewMenuEntry(keys, row);
}

// A key that the shell extended since the takeover (with "OpenWithProgids", say)
// cannot go as a single key; it must at least stop naming Vexlor.
void RemoveExtension(const ExtensionKeys& keys) {
    DeleteRegKey(HKEY_CLASSES_ROOT, keys.shellNew);
    DeleteRegKey(HKEY_CLASSES_ROOT, keys.extension);
    if (RegKeyExists(HKEY_CLASSES_ROOT, keys.extension)) {
        DeleteRegValue(HKEY_CLASSES_ROOT, keys.extension, "");
    }
}

// The volumes follow the previous owner of ".vxa", or go when it had none.
void HandBackVolumes(const char* type, const char* content) {
    ForEachVolume(kVolumeCount, [type, content](const char* volume) {
        if (type[0] == '\0') {
            DeleteRegKey(HKEY_CLASSES_ROOT, volume);
            return;
        }
        SetRegString(HKEY_CLASSES_ROOT, volume, "", type);
        if (content[0] != '\0') {
            SetRegString(HKEY_CLASSES_ROOT, volume, kContentType, content);
        }
    });
}

void HandBack(const ExtensionKeys& keys, int row) {
    // An extension that another program owns is never touched.
    if (!IsAssociated(keys.extension)) {
        return;
    }
    // Without a record the extension counts as having existed with no owner.
    DWORD exist = GetSettingDword(keys.record, kExistValue, 1);
    char type[kOwnerSize];
    char content[kOwnerSize];
    GetSettingString(keys.record, kTypeValue, type, "", sizeof(type));
    GetSettingString(keys.record, kContentValue, content, "", sizeof(content));
    if (IsVexlorProgId(type)) {
        type[0] = '\0';
    }
    if (exist != 0) {
        RestoreOwner(keys, row, type, content);
    } else {
        RemoveExtension(keys);
    }
    if (row == kVxaRow) {
        HandBackVolumes(exist != 0 ? type : "", content);
    }
}

}  // namespace

void ApplyAssociations(const SetupOptions& options) {
    StoreTemplateFirstBytes();
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        char extension[kExtensionSize];
        const char* rest = ArchiveTypeTable[row].extensions;
        while ((rest = NextExtension(rest, extension, sizeof(extension))) != nullptr) {
            ExtensionKeys keys = {extension, {}, {}};
            FormatText(keys.shellNew, sizeof(keys.shellNew), "%s\\ShellNew", extension);
            FormatSetupKey(extension, keys.record, sizeof(keys.record));
            if (options.Flags[row]) {
                Associate(keys, row, options);
            } else {
                HandBack(keys, row);
            }
        }
    }
}

bool IsAssociated(const char* extension) {
    char owner[kAssociatedSize];
    GetRegString(HKEY_CLASSES_ROOT, extension, "", owner, "", sizeof(owner));
    return IsVexlorProgId(owner);
}

bool UsesTemplateFiles(DWORD majorVersion, DWORD minorVersion) {
    return majorVersion > 4 || minorVersion > 10;
}
