#include "setup/associations.h"

#include <string.h>

#include "registry/registry.h"
#include "setup/archive_types.h"
#include "support/file.h"
#include "support/file_changes.h"
#include "support/file_types.h"
#include "support/inline_helper.h"
#include "support/run_log.h"
#include "support/system.h"
#include "support/text.h"

namespace {

const char kContentType[] = "Content Type";
const char kFileNameValue[] = "FileName";
const char kNullFileValue[] = "NullFile";
const char kDataValue[] = "Data";

// The previous-owner record of an extension, under the machine's own key (an
// earlier version kept it in the settings key of whoever ran the setup).
const char kExistValue[] = "Exist";
const char kTypeValue[] = "Type";
const char kContentValue[] = "Content";
const char kShellNewValue[] = "ShellNew";
// Recorded as "ShellNew" when the New menu entry had a "NullFile" but no file.
const char kNullFileMark = '*';

// Read limits of those values: a value that does not fit counts as absent.
const int kOwnerSize = 512;  // the former default value and "Content Type"
const int kNullFileSize = 10;
const int kAssociatedSize = 80;

// Old-style volumes of VXA archives: ".v00", ".v01" and so on.
const int kClaimedVolumesNt = 30;
const int kClaimedVolumes9x = 100;
const int kVolumeCount = 100;  // handing back looks at all of them on either family

// Empty archives for the New menu. Their first bytes are stored at run time, so
// that the program's image never holds a complete archive signature: each
// template is copied, with its first byte, into a buffer that is zero in the file.
const unsigned char kVxaTemplate[] = {
    0x00, 0x78, 0x61, 0x21, 0x1A, 0x07, 0x00,  // "Vxa!" 1A 07 00
    0xCF, 0x90,                                // header checksum
    0x73,                                      // header type
    0x00, 0x00,                                // flags
    0x0D, 0x00,                                // header size
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,        // reserved
};
const unsigned char kZipTemplate[] = {
    0x00, 0x4B, 0x05, 0x06,  // end of central directory: "PK" 05 06
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
unsigned char VxaTemplate[sizeof(kVxaTemplate)];
unsigned char ZipTemplate[sizeof(kZipTemplate)];

struct NewMenuTemplate {
    unsigned char* bytes;
    const unsigned char* stored;  // without the first byte
    DWORD size;
    unsigned char firstByte;
    const char* fileName;  // beside the program
};

// Rows 0 (VXA) and 1 (ZIP) of the archive type table have New menu entries.
const NewMenuTemplate kNewMenuTemplates[] = {
    {VxaTemplate, kVxaTemplate, sizeof(VxaTemplate), 0x56, "vxanew.dat"},
    {ZipTemplate, kZipTemplate, sizeof(ZipTemplate), 0x50, "zipnew.dat"},
};
const int kNewMenuRowCount = sizeof(kNewMenuTemplates) / sizeof(kNewMenuTemplates[0]);
const int kTemplateReadSize = 32;  // more than either template
const int kVxaRow = 0;

// Beside those four, the record keeps the previous state whole, with each
// value's type and bytes: the default value and "Content Type" in the subkey
// "Previous", and the New menu entry, from the moment Vexlor's replaces it, in
// "Previous\ShellNew". A record of a key that existed but without "Previous"
// was made by an older setup and is handed back by the four values alone.
const char kPreviousKey[] = "Previous";
// 1 once Vexlor's New menu entry has replaced the one kept in the record.
const char kNewMenuValue[] = "NewMenu";
const int kNoNewMenuRow = -1;

// Read where a record has no "Exist": then it is no record at all.
const DWORD kNoRecord = 0xFFFFFFFF;
// Lines of the log: the extension, then its previous owner.
const char kClaimedWords[] = "claimed        %s (previous owner: %s)";
const char kHandedBackWords[] = "handed back    %s to %s";

// The keys of one extension: its own, its New menu entry and its record under
// HKEY_LOCAL_MACHINE, and where an earlier version kept the record.
struct ExtensionKeys {
    const char* extension;
    char shellNew[kKeyNameSize];
    char userRecord[kKeyNameSize];  // under the settings key
    char record[kKeyNameSize];
    char previous[kKeyNameSize];
    char previousShellNew[kKeyNameSize];
};

bool MakeExtensionKeys(const char* extension, ExtensionKeys& keys) {
    keys.extension = extension;
    return FormatText(keys.shellNew, sizeof(keys.shellNew), "%s\\ShellNew", extension) &&
           FormatSetupKey(extension, keys.userRecord, sizeof(keys.userRecord)) &&
           FormatText(keys.record, sizeof(keys.record), "%s\\%s", kSettingsKey, keys.userRecord) &&
           FormatText(keys.previous, sizeof(keys.previous), "%s\\%s", keys.record, kPreviousKey) &&
           FormatText(keys.previousShellNew, sizeof(keys.previousShellNew), "%s\\ShellNew",
                      keys.previous);
}

// The previous owner as a record keeps it, read with the read limits that every
// version has kept.
struct OwnerValues {
    DWORD exist;
    char type[kOwnerSize];
    char content[kOwnerSize];
    char shellNew[kPathSize];  // the New menu's "FileName", or the "NullFile" mark
    bool machine;              // the machine's record, not an earlier version's
};

INLINE_HELPER bool IsVexlorProgId(const char* text) {
    return CompareNames(text, kArchiveProgId) == 0 || CompareNames(text, kZipProgId) == 0;
}

// All three of Vexlor's program identifiers, ".rev"'s included.
INLINE_HELPER bool NamesVexlor(const char* text) {
    return IsVexlorProgId(text) || CompareNames(text, kRecoveryProgId) == 0;
}

// Reads the record kept at root and path; false when there is none.
bool ReadRecord(HKEY root, const char* path, OwnerValues& owner) {
    owner.exist = GetRegDword(root, path, kExistValue, kNoRecord);
    GetRegString(root, path, kTypeValue, owner.type, "", sizeof(owner.type));
    GetRegString(root, path, kContentValue, owner.content, "", sizeof(owner.content));
    GetRegString(root, path, kShellNewValue, owner.shellNew, "", sizeof(owner.shellNew));
    return owner.exist != kNoRecord;
}

// The machine's record, else one that an earlier version left in the settings
// of whoever ran its setup, which that user's programs can change. Either way
// nothing goes back that would make the files of every user run as programs,
// nor a "Content Type" that is no media type. Without a record the extension
// counts as having existed with no owner; false then.
bool ReadOwnerValues(const ExtensionKeys& keys, OwnerValues& owner) {
    owner.machine = ReadRecord(HKEY_LOCAL_MACHINE, keys.record, owner);
    const bool found = owner.machine || ReadRecord(HKEY_CURRENT_USER, keys.userRecord, owner);
    if (!found) {
        owner.exist = 1;
    }
    if (owner.type[0] != '\0' && (NamesVexlor(owner.type) || RunsWhatItOpens(owner.type))) {
        owner.type[0] = '\0';
    }
    if (!IsMediaType(owner.content)) {
        owner.content[0] = '\0';
    }
    return found;
}

// Taking over an extension that had no key creates the key before naming
// Vexlor in it: a run cut off in between leaves the key empty, beside a record
// that says there was none. Such a key is Vexlor's, to finish or to remove.
bool LeftByCutTakeover(const ExtensionKeys& keys, DWORD subkeys, DWORD values) {
    OwnerValues owner;
    return subkeys == 0 && values == 0 && ReadOwnerValues(keys, owner) && owner.exist == 0;
}

// An extension without a key, as most of the hundred volumes are, costs one
// lookup.
bool OwnedByVexlor(const ExtensionKeys& keys) {
    DWORD subkeys = 0;
    DWORD values = 0;
    if (!CountRegKeyContents(kMachineClasses, keys.extension, &subkeys, &values)) {
        return false;
    }
    if (LeftByCutTakeover(keys, subkeys, values)) {
        return true;
    }
    char owner[kAssociatedSize];
    GetRegString(kMachineClasses, keys.extension, "", owner, "", sizeof(owner));
    return NamesVexlor(owner);
}

// The extension's owner as the log names it: its program identifier, or none.
void LogOwner(const char* words, const char* extension) {
    if (!IsRunLogOpen()) {
        return;
    }
    char owner[kOwnerSize];
    GetRegString(kMachineClasses, extension, "", owner, "", sizeof(owner));
    LogLine(words, extension, owner[0] != '\0' ? owner : "none");
}

void StoreTemplateFirstBytes() {
    for (const NewMenuTemplate& entry : kNewMenuTemplates) {
        memcpy(entry.bytes, entry.stored, entry.size);
        entry.bytes[0] = entry.firstByte;
    }
}

// The four values that every version has kept. "Exist" goes last: until it is
// there, the record is none.
void WriteOwnerValues(const ExtensionKeys& keys, const OwnerValues& owner) {
    SetRegString(HKEY_LOCAL_MACHINE, keys.record, kTypeValue, owner.type);
    SetRegString(HKEY_LOCAL_MACHINE, keys.record, kContentValue, owner.content);
    SetRegString(HKEY_LOCAL_MACHINE, keys.record, kShellNewValue, owner.shellNew);
    SetRegDword(HKEY_LOCAL_MACHINE, keys.record, kExistValue, owner.exist);
}

INLINE_HELPER void SaveOwnerValues(const ExtensionKeys& keys) {
    OwnerValues owner;
    char nullFile[kNullFileSize];
    GetRegString(kMachineClasses, keys.extension, "", owner.type, "", sizeof(owner.type));
    GetRegString(kMachineClasses, keys.extension, kContentType, owner.content, "",
                 sizeof(owner.content));
    GetRegString(kMachineClasses, keys.shellNew, kFileNameValue, owner.shellNew, "",
                 sizeof(owner.shellNew));
    if (owner.shellNew[0] == '\0' && GetRegString(kMachineClasses, keys.shellNew, kNullFileValue,
                                                  nullFile, "", sizeof(nullFile))) {
        owner.shellNew[0] = kNullFileMark;
        owner.shellNew[1] = '\0';
    }
    owner.exist = RegKeyExists(kMachineClasses, keys.extension);
    WriteOwnerValues(keys, owner);
}

bool SavePreviousValues(const ExtensionKeys& keys) {
    CreateRegKey(HKEY_LOCAL_MACHINE, keys.previous);
    return CopyRegValue(kMachineClasses, keys.extension, HKEY_LOCAL_MACHINE, keys.previous, "") &&
           CopyRegValue(kMachineClasses, keys.extension, HKEY_LOCAL_MACHINE, keys.previous,
                        kContentType);
}

// False when a value is too long to be kept whole: the extension is then not
// taken over, so that nothing of it is lost.
bool SaveRecord(const ExtensionKeys& keys) {
    DeleteRegTree(HKEY_LOCAL_MACHINE, keys.previous);
    // A key that does not exist has nothing to keep: "Exist" 0 says it all.
    if (RegKeyExists(kMachineClasses, keys.extension) && !SavePreviousValues(keys)) {
        DeleteRegTree(HKEY_LOCAL_MACHINE, keys.previous);
        return false;
    }
    DeleteRegValue(HKEY_LOCAL_MACHINE, keys.record, kNewMenuValue);
    SaveOwnerValues(keys);
    return true;
}

// An earlier version kept the record where no other administrator's uninstall
// finds it: it moves to the machine's key, as checked as it is read.
void MoveRecordToMachine(const ExtensionKeys& keys) {
    OwnerValues owner;
    if (ReadOwnerValues(keys, owner) && !owner.machine) {
        WriteOwnerValues(keys, owner);
    }
}

// A repeated setup never records Vexlor as its own previous owner.
bool TakeExtension(const ExtensionKeys& keys, const char* progId, bool dropContentType) {
    if (!OwnedByVexlor(keys)) {
        if (!SaveRecord(keys)) {
            return false;
        }
        LogOwner(kClaimedWords, keys.extension);
    } else {
        MoveRecordToMachine(keys);
    }
    SetRegString(kMachineClasses, keys.extension, "", progId);
    if (dropContentType) {
        DeleteRegValue(kMachineClasses, keys.extension, kContentType);
    }
    return true;
}

// Calls visit for each volume extension from ".v00" up to count.
template <typename Visit>
void ForEachVolume(int count, Visit visit) {
    for (int number = 0; number < count; ++number) {
        char volume[kExtensionSize];
        ExtensionKeys keys;
        FormatText(volume, sizeof(volume), ".v%02d", number);
        if (MakeExtensionKeys(volume, keys)) {
            visit(keys);
        }
    }
}

void ClaimVolumes() {
    int count = WinNtMajorVersion() != 0 ? kClaimedVolumesNt : kClaimedVolumes9x;
    ForEachVolume(count,
                  [](const ExtensionKeys& keys) { TakeExtension(keys, kArchiveProgId, true); });
}

// True when the file holds the template's first bytes and fewer than all: an
// older setup that was cut off while it wrote the file in place left it so.
bool IsPieceOfTemplate(const char* path, const NewMenuTemplate& entry) {
    File file;
    if (!file.OpenExisting(path, nullptr, true, false)) {
        return false;
    }
    unsigned char bytes[kTemplateReadSize];
    int count = file.Read(bytes, sizeof(bytes));
    return count >= 0 && static_cast<DWORD>(count) < entry.size &&
           memcmp(bytes, entry.bytes, count) == 0;
}

// True when the template file is to be written: it is missing, or a piece of
// it. Anything else of that name is the user's and stays.
bool NeedsTemplateFile(const char* path, const NewMenuTemplate& entry) {
    return !FileExists(path) || IsPieceOfTemplate(path, entry);
}

// Writes the template file beside the program, whole or not at all, where it is
// needed; the New menu entry names the file either way.
void InstallTemplateFile(const NewMenuTemplate& entry, const char* shellNewKey) {
    char path[kPathSize];
    if (!PathBesideProgram(entry.fileName, path, sizeof(path))) {
        return;
    }
    if (NeedsTemplateFile(path, entry)) {
        ReplaceFileContents(path, entry.bytes, static_cast<int>(entry.size));
    }
    SetRegString(kMachineClasses, shellNewKey, kFileNameValue, path);
}

// Keeps the entry that Vexlor's is about to replace, whole, in the record; false
// when it cannot be kept whole, and it then stays in place.
bool SetNewMenuEntryAside(const ExtensionKeys& keys) {
    // Once the record keeps the previous entry, the one in place is Vexlor's,
    // or the previous one that a run cut off had not removed yet: it goes whole.
    if (GetRegDword(HKEY_LOCAL_MACHINE, keys.record, kNewMenuValue, 0) != 0) {
        DeleteRegTree(kMachineClasses, keys.shellNew);
        return true;
    }
    // Without "Previous" the key did not exist before Vexlor's, or an older
    // setup made the record: the entry is replaced as it always was.
    if (!RegKeyExists(HKEY_LOCAL_MACHINE, keys.previous)) {
        DeleteRegKey(kMachineClasses, keys.shellNew);
        return true;
    }
    DeleteRegTree(HKEY_LOCAL_MACHINE, keys.previousShellNew);
    if (RegKeyExists(kMachineClasses, keys.shellNew) &&
        !CopyRegTree(kMachineClasses, keys.shellNew, HKEY_LOCAL_MACHINE, keys.previousShellNew)) {
        DeleteRegTree(HKEY_LOCAL_MACHINE, keys.previousShellNew);
        return false;
    }
    SetRegDword(HKEY_LOCAL_MACHINE, keys.record, kNewMenuValue, 1);
    DeleteRegTree(kMachineClasses, keys.shellNew);
    return true;
}

// A setup cut off while it wrote a template file left it beside its place: the
// setup finishes it, the uninstall finds only the listed name to remove.
void RecoverTemplateFiles() {
    for (const NewMenuTemplate& entry : kNewMenuTemplates) {
        char path[kPathSize];
        if (PathBesideProgram(entry.fileName, path, sizeof(path))) {
            RecoverReplacedFile(path);
        }
    }
}

void InstallNewMenuEntry(const NewMenuTemplate& entry, const ExtensionKeys& keys) {
    if (!SetNewMenuEntryAside(keys)) {
        return;
    }
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    if (UsesTemplateFiles(version.dwMajorVersion, version.dwMinorVersion)) {
        InstallTemplateFile(entry, keys.shellNew);
    } else {
        SetRegBinary(kMachineClasses, keys.shellNew, kDataValue, entry.bytes, entry.size);
    }
}

// "Open with" offers Vexlor for a ticked type's extensions, whoever they
// belong to later; Windows lets each user choose among the programs named there.
bool FormatOpenWithKey(const char* extension, char* key) {
    return FormatText(key, kKeyNameSize, "%s\\OpenWithProgids", extension);
}

void OfferToOpen(const char* extension, const char* progId) {
    char key[kKeyNameSize];
    if (FormatOpenWithKey(extension, key)) {
        SetRegName(kMachineClasses, key, progId);
    }
}

// Another program's names stay, and so does the key they are in.
void StopOfferingToOpen(const char* extension, const char* progId) {
    char key[kKeyNameSize];
    if (FormatOpenWithKey(extension, key)) {
        DeleteRegValueAndEmptyKey(kMachineClasses, key, progId);
    }
}

// An extension that cannot be taken over is left as it is, in every value.
void Associate(const ExtensionKeys& keys, int row, const SetupOptions& options) {
    const char* progId = ArchiveTypeTable[row].progId;
    if (!TakeExtension(keys, progId, true)) {
        return;
    }
    OfferToOpen(keys.extension, progId);
    if (row == kVxaRow) {
        ClaimVolumes();
    }
    if (row < kNewMenuRowCount && options.Flags[kShellExtensionFlag]) {
        InstallNewMenuEntry(kNewMenuTemplates[row], keys);
    }
}

// On the older systems the New menu entry holds the template itself; only
// Vexlor's own bytes go.
void RemoveTemplateData(int row, const char* shellNewKey) {
    if (row < 0 || row >= kNewMenuRowCount) {
        return;
    }
    const NewMenuTemplate& entry = kNewMenuTemplates[row];
    unsigned char data[kTemplateReadSize];
    DWORD size = GetRegBinary(kMachineClasses, shellNewKey, kDataValue, data, sizeof(data));
    if (size == entry.size && memcmp(data, entry.bytes, size) == 0) {
        DeleteRegValue(kMachineClasses, shellNewKey, kDataValue);
    }
}

INLINE_HELPER void RemoveOwnNewMenuEntry(const ExtensionKeys& keys, int row) {
    DeleteRegValue(kMachineClasses, keys.shellNew, kFileNameValue);
    RemoveTemplateData(row, keys.shellNew);
    DeleteRegKeyIfEmpty(kMachineClasses, keys.shellNew);
}

// A key that did not exist before loses what Vexlor put there, and goes when
// nothing else is left in it (the shell may have added "OpenWithProgids", say).
// When Vexlor's value is all it holds, the key goes with it in one change: a
// run cut off after the value alone would leave an empty key that no longer
// names Vexlor.
void RemoveExtension(const ExtensionKeys& keys, int row) {
    if (row >= 0 && row < kNewMenuRowCount) {
        RemoveOwnNewMenuEntry(keys, row);
    }
    DeleteRegValueAndEmptyKey(kMachineClasses, keys.extension, "");
}

// The default value goes back last: it decides whether the extension is still
// Vexlor's, so a run cut off before it finds the rest to restore again.
void RestorePreviousState(const ExtensionKeys& keys, int row) {
    CopyRegValue(HKEY_LOCAL_MACHINE, keys.previous, kMachineClasses, keys.extension, kContentType);
    // Only when Vexlor's New menu entry replaced the previous one.
    if (GetRegDword(HKEY_LOCAL_MACHINE, keys.record, kNewMenuValue, 0) != 0) {
        RemoveOwnNewMenuEntry(keys, row);
        if (RegKeyExists(HKEY_LOCAL_MACHINE, keys.previousShellNew)) {
            CopyRegTree(HKEY_LOCAL_MACHINE, keys.previousShellNew, kMachineClasses, keys.shellNew);
        }
    }
    CopyRegValue(HKEY_LOCAL_MACHINE, keys.previous, kMachineClasses, keys.extension, "");
}

// As from a whole record, the default value goes back last. The New menu entry
// comes back by the names that the record keeps, and nothing else.
void RestoreOwnerValues(const ExtensionKeys& keys, int row, const OwnerValues& owner) {
    if (owner.content[0] != '\0') {
        SetRegString(kMachineClasses, keys.extension, kContentType, owner.content);
    } else {
        DeleteRegValue(kMachineClasses, keys.extension, kContentType);
    }
    DeleteRegValue(kMachineClasses, keys.shellNew, kFileNameValue);
    RemoveTemplateData(row, keys.shellNew);
    if (owner.shellNew[0] == kNullFileMark) {
        SetRegString(kMachineClasses, keys.shellNew, kNullFileValue, "");
    } else if (owner.shellNew[0] != '\0') {
        SetRegString(kMachineClasses, keys.shellNew, kFileNameValue, owner.shellNew);
    }
    SetRegString(kMachineClasses, keys.extension, "", owner.type);
}

// The whole previous state comes back from the machine's record where it keeps
// one, else the four values.
void Restore(const ExtensionKeys& keys, int row, const OwnerValues& owner) {
    if (owner.exist == 0) {
        RemoveExtension(keys, row);
    } else if (owner.machine && RegKeyExists(HKEY_LOCAL_MACHINE, keys.previous)) {
        RestorePreviousState(keys, row);
    } else {
        RestoreOwnerValues(keys, row, owner);
    }
}

// False when the extension is not Vexlor's: another program's is never touched.
bool HandBack(const ExtensionKeys& keys, int row) {
    if (!OwnedByVexlor(keys)) {
        return false;
    }
    OwnerValues owner;
    ReadOwnerValues(keys, owner);
    Restore(keys, row, owner);
    LogOwner(kHandedBackWords, keys.extension);
    return true;
}

// A volume that an older setup claimed has no record of its own: it follows
// the previous owner of ".vxa", or loses Vexlor's value.
void FollowVxa(const ExtensionKeys& volume, const OwnerValues& vxa) {
    if (vxa.exist == 0 || vxa.type[0] == '\0') {
        RemoveExtension(volume, kNoNewMenuRow);
        return;
    }
    if (vxa.content[0] != '\0') {
        SetRegString(kMachineClasses, volume.extension, kContentType, vxa.content);
    }
    SetRegString(kMachineClasses, volume.extension, "", vxa.type);
}

// Only the volumes that name Vexlor are visited: Vexlor claims fewer on the NT
// family. False when none did.
bool HandBackVolumes(const ExtensionKeys& vxaKeys) {
    OwnerValues vxa;
    ReadOwnerValues(vxaKeys, vxa);
    bool handedBack = false;
    ForEachVolume(kVolumeCount, [&vxa, &handedBack](const ExtensionKeys& keys) {
        if (!OwnedByVexlor(keys)) {
            return;
        }
        OwnerValues owner;
        if (ReadOwnerValues(keys, owner)) {
            Restore(keys, kNoNewMenuRow, owner);
        } else {
            FollowVxa(keys, vxa);
        }
        LogOwner(kHandedBackWords, keys.extension);
        handedBack = true;
    });
    return handedBack;
}

}  // namespace

bool ApplyAssociations(const SetupOptions& options) {
    StoreTemplateFirstBytes();
    RecoverTemplateFiles();
    bool changed = false;
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        char extension[kExtensionSize];
        const char* rest = ArchiveTypeTable[row].extensions;
        while ((rest = NextExtension(rest, extension, sizeof(extension))) != nullptr) {
            ExtensionKeys keys;
            if (!MakeExtensionKeys(extension, keys)) {
                continue;
            }
            if (options.Flags[row]) {
                Associate(keys, row, options);
                changed = true;
            } else {
                StopOfferingToOpen(extension, ArchiveTypeTable[row].progId);
                changed = HandBack(keys, row) || changed;
                if (row == kVxaRow) {
                    changed = HandBackVolumes(keys) || changed;
                }
            }
        }
    }
    return changed;
}

void ClaimRecoveryExtension() {
    ExtensionKeys keys;
    if (MakeExtensionKeys(kRecoveryExtension, keys)) {
        TakeExtension(keys, kRecoveryProgId, false);
    }
}

bool HandBackRecoveryExtension() {
    ExtensionKeys keys;
    if (!MakeExtensionKeys(kRecoveryExtension, keys) || !OwnedByVexlor(keys)) {
        return false;
    }
    OwnerValues owner;
    if (ReadOwnerValues(keys, owner)) {
        Restore(keys, kNoNewMenuRow, owner);
    } else {
        RemoveExtension(keys, kNoNewMenuRow);
    }
    LogOwner(kHandedBackWords, keys.extension);
    return true;
}

bool IsAssociated(const char* extension) {
    char owner[kAssociatedSize];
    GetRegString(kMachineClasses, extension, "", owner, "", sizeof(owner));
    return IsVexlorProgId(owner);
}

bool UsesTemplateFiles(DWORD majorVersion, DWORD minorVersion) {
    return majorVersion > 4 || minorVersion > 10;
}
