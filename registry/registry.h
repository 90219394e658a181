// Every registry access of the program. Each operation opens or creates its
// key, does one thing and closes the key again; failures are silent (reads give
// the caller's default). Key paths under HKEY_CURRENT_USER are relative to the
// settings key "Software\Vexlor"; the empty path names that key itself.
#ifndef VEXLOR_REGISTRY_REGISTRY_H
#define VEXLOR_REGISTRY_REGISTRY_H

#include <windows.h>

// A key path longer than this is refused (the key-name buffer less 20 bytes).
const int kMaxKeyPath = 236;
const int kKeyNameSize = 256;
// The user's settings under HKEY_CURRENT_USER, and the records that describe the
// machine under HKEY_LOCAL_MACHINE, under the same name.
extern const char kSettingsKey[];

// The machine's classes: key paths under this root name keys of
// HKEY_LOCAL_MACHINE\Software\Classes, where every class is read and written by
// name. On the NT family HKEY_CLASSES_ROOT merges the user's own classes into
// it, and a value written through it lands in the user's hive when the key
// exists there; on 9x and NT 4.0 both name the same key. The empty path is refused.
const HKEY kMachineClasses = HKEY_CLASSES_ROOT;

// A key as the system is given it.
struct KeyName {
    HKEY root;
    char path[kKeyNameSize];
    bool machineClasses;
};

bool MakeKeyName(HKEY root, const char* keyPath, KeyName& name);

// While one lives, every operation takes its keys from that view of the
// registry of 64-bit Windows (KEY_WOW64_64KEY or KEY_WOW64_32KEY); 0 is the
// program's own view. Only on 64-bit Windows: older systems refuse the flags.
class RegistryView {
  public:
    explicit RegistryView(REGSAM view);
    ~RegistryView();
    RegistryView(const RegistryView&) = delete;
    RegistryView& operator=(const RegistryView&) = delete;

  private:
    REGSAM Saved;
};

// Both families write the registry back to the disk lazily: a power cut may
// lose a change that an older one on the disk depends on. FlushWrittenRoots
// writes back each root that the run changed, and logs it; the system's own
// writes on the program's behalf (deletions at the next restart) are noted
// with NoteRootWritten.
void FlushWrittenRoots();
void NoteRootWritten(HKEY root);
// True once the run changed a key or value of the machine's classes.
bool MachineClassesChanged();

void SetRegString(HKEY root, const char* keyPath, const char* valueName, const char* text);
void SetRegDword(HKEY root, const char* keyPath, const char* valueName, DWORD number);
void SetRegBinary(HKEY root, const char* keyPath, const char* valueName, const void* bytes,
                  DWORD count);
// A value of type REG_NONE without data: its name is all it says.
void SetRegName(HKEY root, const char* keyPath, const char* valueName);
bool GetRegString(HKEY root, const char* keyPath, const char* valueName, char* buffer,
                  const char* defaultText, DWORD size);
DWORD GetRegDword(HKEY root, const char* keyPath, const char* valueName, DWORD defaultNumber);
// The number of bytes read into the buffer; 0 when the key or the value is
// missing or the value does not fit.
DWORD GetRegBinary(HKEY root, const char* keyPath, const char* valueName, void* buffer, DWORD size);
void DeleteRegValue(HKEY root, const char* keyPath, const char* valueName);
// Deletes the value, and the key when nothing else is left in it: in one change
// when the value is all the key holds, so that a run cut off never leaves the
// key behind empty, and a key that a run cut off left empty goes too.
void DeleteRegValueAndEmptyKey(HKEY root, const char* keyPath, const char* valueName);
void DeleteRegKey(HKEY root, const char* keyPath);
void DeleteRegTree(HKEY root, const char* keyPath);
// The numbers of subkeys and values that the key holds; false when it cannot be read.
bool CountRegKeyContents(HKEY root, const char* keyPath, DWORD* subkeys, DWORD* values);
// True when the key exists and holds neither values nor subkeys.
bool RegKeyIsEmpty(HKEY root, const char* keyPath);
// Deletes the key only when it holds neither values nor subkeys.
void DeleteRegKeyIfEmpty(HKEY root, const char* keyPath);
bool RegKeyExists(HKEY root, const char* keyPath);

// Copying keeps every value's type and bytes. A value longer than this, or a
// name that does not fit, is never copied cut: the copy reports failure instead.
const DWORD kMaxCopiedValue = 64 * 1024;
// Creates the key (and its missing parents) with nothing in it.
void CreateRegKey(HKEY root, const char* keyPath);
// Copies one value to another key, creating that key; when the source value is
// missing, the target value is deleted. False, and the target left as it was,
// when the value cannot be copied whole.
bool CopyRegValue(HKEY fromRoot, const char* fromPath, HKEY toRoot, const char* toPath,
                  const char* valueName);
// Copies a key with all its values and subkeys over the target key, creating
// it; what the target holds besides stays. False when something could not be
// copied whole (it is then left out).
bool CopyRegTree(HKEY fromRoot, const char* fromPath, HKEY toRoot, const char* toPath);

void SetSettingString(const char* keyPath, const char* valueName, const char* text);
void SetSettingDword(const char* keyPath, const char* valueName, DWORD number);
bool GetSettingString(const char* keyPath, const char* valueName, char* buffer,
                      const char* defaultText, DWORD size);
DWORD GetSettingDword(const char* keyPath, const char* valueName, DWORD defaultNumber);

#endif
