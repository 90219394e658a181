/*
 * Wraps the registry calls. Every path goes through MakeKeyName: HKEY_CURRENT_USER paths are
 * placed under kSettingsKey, and kMachineClasses becomes HKEY_LOCAL_MACHINE under
 * Software\Classes. Every key opens in the View that a RegistryView sets. Every key creation,
 * value write and deletion goes through NoteKeyChange, which reports it and marks the root for
 * FlushWrittenRoots. Tree deletion repeats passes until one deletes nothing, and tree copying
 * recurses through values, then subkeys, passing each value through one static buffer.
 */
#include "registry/registry.h"

#include "support/changes.h"
#include "support/run_log.h"
#include "support/system.h"
#include "support/system_library.h"
#include "support/text.h"
#include "support/strings.h"

const char kSettingsKey[] = "Software\\Vexlor";

namespace {

const char kMachineClassesKey[] = "Software\\Classes";

// Keys deleted by the current pass of DeleteRegTree.
int DeletedInPass = 0;
// The view of the registry that every key is opened in: see RegistryView.
REGSAM View = 0;
// This flag is only ever set, never cleared; it records a change under the machine's classes.
bool ClassesChanged = false;

// The roots that the run changed, in the order of kFlushedRoots.
const HKEY kFlushedRoots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
// Parallel to kFlushedRoots: entry i marks kFlushedRoots[i] as needing a flush.
bool RootWritten[sizeof(kFlushedRoots) / sizeof(kFlushedRoots[0])] = {};

// The signature of RegDeleteKeyExA, which is looked up at run time.
typedef LONG(WINAPI DeleteKeyExFunction)(HKEY, LPCSTR, REGSAM, DWORD);

}  // namespace

// Saves the current view and installs the new one; the destructor restores the saved one, so
// nested scopes unwind in order.
RegistryView::RegistryView(REGSAM view) : Saved(View) {
    View = view;
}

RegistryView::~RegistryView() {
    View = Saved;
}

void NoteRootWritten(HKEY root) {
    // Roots other than these two, such as HKEY_USERS, are never marked, so they are never flushed.
    for (size_t i = 0; i < sizeof(kFlushedRoots) / sizeof(kFlushedRoots[0]); ++i) {
        if (kFlushedRoots[i] == root) {
            RootWritten[i] = true;
        }
    }
}

bool MachineClassesChanged() {
    return ClassesChanged;
}

// Every change of a key or value is reported here.
static void NoteKeyChange(Change change, const KeyName& name, const char* valueName) {
    NoteRootWritten(name.root);
    ClassesChanged = ClassesChanged || name.machineClasses;
    NoteChange(change, name.path, valueName, name.root);
}

void FlushWrittenRoots() {
    for (size_t i = 0; i < sizeof(kFlushedRoots) / sizeof(kFlushedRoots[0]); ++i) {
        // The flag is cleared only when the flush succeeds, so a failed root is tried again on the
        // next call.
        if (RootWritten[i] && RegFlushKey(kFlushedRoots[i]) == ERROR_SUCCESS) {
            RootWritten[i] = false;
            LogLine("flushed        %s", RootName(kFlushedRoots[i]));
        }
    }
}

bool MakeKeyName(HKEY root, const char* keyPath, KeyName& name) {
    name.root = root;
    name.machineClasses = root == kMachineClasses;
    // The limit applies to the caller's path, before any prefix is added; FormatText then bounds
    // the full name by kKeyNameSize.
    if (TextLength(keyPath) > kMaxKeyPath) {
        return false;
    }
    if (name.machineClasses) {
        // Never the whole of the machine's classes.
        name.root = HKEY_LOCAL_MACHINE;
        // For example, "txtfile" becomes HKEY_LOCAL_MACHINE "Software\Classes\txtfile".
        return keyPath[0] != '\0' &&
               FormatText(name.path, kKeyNameSize, "%s\\%s", kMachineClassesKey, keyPath);
    }
    if (root == HKEY_CURRENT_USER) {
        // For example, "" gives "Software\Vexlor" and "Recent" gives "Software\Vexlor\Recent".
        return FormatText(name.path, kKeyNameSize, "%s%s%s", kSettingsKey,
                          keyPath[0] != '\0' ? "\\" : "", keyPath);
    }
    // Any other root takes the path as it stands, which may be empty and then names the root
    // itself.
    return CopyText(name.path, kKeyNameSize, keyPath);
}

// Opens the key in the view that the run is in.
static bool OpenKey(const KeyName& name, REGSAM access, HKEY* key) {
    // View is ORed into the access rights; 0 adds nothing and keeps the program's own view.
    return RegOpenKeyExA(name.root, name.path, 0, access | View, key) == ERROR_SUCCESS;
}

// name receives the key's name.
static HKEY CreateKeyForWrite(HKEY root, const char* keyPath, KeyName& name) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (!MakeKeyName(root, keyPath, name) ||
        RegCreateKeyExA(name.root, name.path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | View,
                        nullptr, &key, &disposition) != ERROR_SUCCESS) {
        return nullptr;
    }
    // Only a new key is reported; opening an existing one is not a change.
    if (disposition == REG_CREATED_NEW_KEY) {
        NoteKeyChange(Change::KeyCreated, name, nullptr);
    }
    return key;
}

// Every value is written here, so that each write is reported once.
static bool WriteValue(HKEY key, const KeyName& name, const char* valueName, DWORD type,
                       const void* data, DWORD size) {
    if (RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size) !=
        ERROR_SUCCESS) {
        return false;
    }
    NoteKeyChange(Change::ValueSet, name, valueName);
    return true;
}

static HKEY OpenKeyForRead(HKEY root, const char* keyPath) {
    KeyName name;
    HKEY key = nullptr;
    if (!MakeKeyName(root, keyPath, name) ||
        !OpenKey(name, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &key)) {
        return nullptr;
    }
    return key;
}

static bool CloseKey(HKEY key) {
    return key != nullptr && RegCloseKey(key) == ERROR_SUCCESS;
}

static bool SetValue(HKEY root, const char* keyPath, const char* valueName, DWORD type,
                     const void* data, DWORD size) {
    KeyName name;
    HKEY key = CreateKeyForWrite(root, keyPath, name);
    if (key == nullptr) {
        return false;
    }
    bool written = WriteValue(key, name, valueName, type, data, size);
    CloseKey(key);
    return written;
}

void SetRegString(HKEY root, const char* keyPath, const char* valueName, const char* text) {
    // The size counts the terminator, so it is stored with the text.
    SetValue(root, keyPath, valueName, REG_SZ, text, static_cast<DWORD>(TextLength(text) + 1));
}

void SetRegDword(HKEY root, const char* keyPath, const char* valueName, DWORD number) {
    SetValue(root, keyPath, valueName, REG_DWORD, &number, sizeof(number));
}

void SetRegBinary(HKEY root, const char* keyPath, const char* valueName, const void* bytes,
                  DWORD count) {
    SetValue(root, keyPath, valueName, REG_BINARY, bytes, count);
}

void SetRegName(HKEY root, const char* keyPath, const char* valueName) {
    // Some systems want data to point somewhere even when there is none.
    static const BYTE kNoData = 0;
    // Stores a value of type REG_NONE with no data bytes.
    SetValue(root, keyPath, valueName, REG_NONE, &kNoData, 0);
}

// Reads a value of the buffer's size at most into the buffer; false when the
// key or the value is missing or the value does not fit. *stored receives the
// number of bytes read.
static bool QueryValue(HKEY root, const char* keyPath, const char* valueName, void* buffer,
                       DWORD size, DWORD* stored) {
    HKEY key = OpenKeyForRead(root, keyPath);
    if (key == nullptr) {
        return false;
    }
    // size is both in and out: it gives the buffer's size and receives the value's size; a value
    // that is too large fails with ERROR_MORE_DATA.
    LONG result =
        RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(buffer), &size);
    CloseKey(key);
    *stored = size;
    return result == ERROR_SUCCESS;
}

// A stored text need not carry its terminator: it ends right after the stored
// bytes, and one that fills the whole buffer without it does not fit.
static bool EndsInside(char* buffer, DWORD stored, DWORD size) {
    // For example, with size 8: "abcde" stored as 5 bytes without a NUL gets buffer[5] = NUL, but
    // 8 bytes without a NUL does not fit.
    if (stored > 0 && buffer[stored - 1] == '\0') {
        return true;
    }
    if (stored >= size) {
        return false;
    }
    buffer[stored] = '\0';
    return true;
}

bool GetRegString(HKEY root, const char* keyPath, const char* valueName, char* buffer,
                  const char* defaultText, DWORD size) {
    // There is no room even for a terminator, so not even the default is written.
    if (size == 0) {
        return false;
    }
    DWORD stored = 0;
    if (!QueryValue(root, keyPath, valueName, buffer, size, &stored) ||
        !EndsInside(buffer, stored, size)) {
        CopyText(buffer, static_cast<int>(size), defaultText);
        return false;
    }
    return true;
}

DWORD GetRegDword(HKEY root, const char* keyPath, const char* valueName, DWORD defaultNumber) {
    DWORD number = 0;
    DWORD stored = 0;
    // Neither the type nor the size read is checked, and number starts at 0, so a 2-byte value
    // fills only the low bytes; a value over 4 bytes fails, which gives the default.
    if (!QueryValue(root, keyPath, valueName, &number, sizeof(number), &stored)) {
        return defaultNumber;
    }
    return number;
}

DWORD GetRegBinary(HKEY root, const char* keyPath, const char* valueName, void* buffer,
                   DWORD size) {
    DWORD stored = 0;
    // A missing value and an empty one both give 0.
    return QueryValue(root, keyPath, valueName, buffer, size, &stored) ? stored : 0;
}

void DeleteRegValue(HKEY root, const char* keyPath, const char* valueName) {
    KeyName name;
    HKEY key = nullptr;
    if (MakeKeyName(root, keyPath, name) && OpenKey(name, KEY_WRITE, &key)) {
        // Only a value that was really deleted is reported.
        if (RegDeleteValueA(key, valueName) == ERROR_SUCCESS) {
            NoteKeyChange(Change::ValueDeleted, name, valueName);
        }
        CloseKey(key);
    }
}

// RegDeleteKeyA takes the program's own view: another one needs RegDeleteKeyExA,
// which every 64-bit Windows has.
static LONG DeleteKeyInView(const KeyName& name) {
    // If the lookup fails, the call falls back to RegDeleteKeyA in the program's own view.
    if (View != 0) {
        auto deleteKeyEx = reinterpret_cast<DeleteKeyExFunction*>(
            FindFunction(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA"));
        if (deleteKeyEx != nullptr) {
            return deleteKeyEx(name.root, name.path, View, 0);
        }
    }
    return RegDeleteKeyA(name.root, name.path);
}

// Every key is deleted here, so that each deletion is reported once.
static bool DeleteKey(const KeyName& name) {
    // On the NT family RegDeleteKeyA fails for a key that still has subkeys, so DeleteTreePass
    // deletes the children first.
    if (DeleteKeyInView(name) != ERROR_SUCCESS) {
        return false;
    }
    NoteKeyChange(Change::KeyDeleted, name, nullptr);
    return true;
}

void DeleteRegKey(HKEY root, const char* keyPath) {
    KeyName name;
    if (MakeKeyName(root, keyPath, name)) {
        DeleteKey(name);
    }
}

// Deletes the deepest keys first; the enumeration index runs on while subkeys
// are deleted beneath it, so one pass may pass over some, which a later pass takes.
static void DeleteTreePass(const KeyName& name) {
    if (name.path[0] == '\0') {
        return;  // never the root itself
    }
    HKEY key = nullptr;
    if (!OpenKey(name, KEY_READ, &key)) {
        return;
    }
    const int kSubkeyNameSize = 200;
    char subkey[kSubkeyNameSize];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(subkey);
        if (RegEnumKeyExA(key, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        KeyName child = name;
        // A child whose full path would not fit is not descended into.
        if (FormatText(child.path, sizeof(child.path), "%s\\%s", name.path, subkey)) {
            DeleteTreePass(child);
        }
    }
    CloseKey(key);
    // Only actual deletions count, so a pass that removes nothing ends DeleteRegTree's loop.
    if (DeleteKey(name)) {
        ++DeletedInPass;
    }
}

void DeleteRegTree(HKEY root, const char* keyPath) {
    KeyName name;
    if (!MakeKeyName(root, keyPath, name)) {
        return;
    }
    // On the 9x family RegDeleteKeyA removes a key with all its subkeys.
    if (WinNtMajorVersion() == 0 && name.path[0] != '\0' && DeleteKey(name)) {
        return;
    }
    // For example, the first pass deletes most keys, a second takes the ones that were passed
    // over, and a pass that finds the key gone deletes nothing and ends the loop.
    do {
        DeletedInPass = 0;
        DeleteTreePass(name);
    } while (DeletedInPass != 0);
}

bool CountRegKeyContents(HKEY root, const char* keyPath, DWORD* subkeys, DWORD* values) {
    HKEY key = OpenKeyForRead(root, keyPath);
    if (key == nullptr) {
        return false;
    }
    bool counted = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, subkeys, nullptr, nullptr,
                                    values, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    CloseKey(key);
    return counted;
}

bool RegKeyIsEmpty(HKEY root, const char* keyPath) {
    DWORD subkeys = 0;
    DWORD values = 0;
    // A key that is missing or cannot be read counts as not empty.
    return CountRegKeyContents(root, keyPath, &subkeys, &values) && subkeys == 0 && values == 0;
}

void DeleteRegKeyIfEmpty(HKEY root, const char* keyPath) {
    if (RegKeyIsEmpty(root, keyPath)) {
        DeleteRegKey(root, keyPath);
    }
}

void DeleteRegValueAndEmptyKey(HKEY root, const char* keyPath, const char* valueName) {
    DWORD subkeys = 0;
    DWORD values = 0;
    DWORD stored = 0;
    if (!CountRegKeyContents(root, keyPath, &subkeys, &values)) {
        return;
    }
    // Without a buffer the query only says whether the value is there.
    const DWORD own = QueryValue(root, keyPath, valueName, nullptr, 0, &stored) ? 1 : 0;
    // For example, if the key has no subkeys and its one value is this one, the whole key goes; if
    // it has other values, or subkeys, only the value is deleted.
    if (subkeys == 0 && values == own) {
        DeleteRegKey(root, keyPath);
    } else {
        DeleteRegValue(root, keyPath, valueName);
    }
}

bool RegKeyExists(HKEY root, const char* keyPath) {
    KeyName name;
    HKEY key = nullptr;
    // A key that exists but cannot be opened for querying counts as missing.
    if (!MakeKeyName(root, keyPath, name) || !OpenKey(name, KEY_QUERY_VALUE, &key)) {
        return false;
    }
    CloseKey(key);
    return true;
}

// These settings functions work on HKEY_CURRENT_USER, so their paths are relative to kSettingsKey.
void SetSettingString(const char* keyPath, const char* valueName, const char* text) {
    SetRegString(HKEY_CURRENT_USER, keyPath, valueName, text);
}

void SetSettingDword(const char* keyPath, const char* valueName, DWORD number) {
    SetRegDword(HKEY_CURRENT_USER, keyPath, valueName, number);
}

bool GetSettingString(const char* keyPath, const char* valueName, char* buffer,
                      const char* defaultText, DWORD size) {
    return GetRegString(HKEY_CURRENT_USER, keyPath, valueName, buffer, defaultText, size);
}

DWORD GetSettingDword(const char* keyPath, const char* valueName, DWORD defaultNumber) {
    return GetRegDword(HKEY_CURRENT_USER, keyPath, valueName, defaultNumber);
}

void CreateRegKey(HKEY root, const char* keyPath) {
    KeyName name;
    // Creates the key, reporting it if it is new, and closes it right away; a failed create gives
    // null, which CloseKey ignores.
    CloseKey(CreateKeyForWrite(root, keyPath, name));
}

// One value at a time passes through here; a copy never holds it across calls.
static BYTE CopiedValue[kMaxCopiedValue];
// Value names of up to 255 characters, as every Windows version takes them.
const int kValueNameSize = 256;
const int kSubkeyNameSize = 256;

bool CopyRegValue(HKEY fromRoot, const char* fromPath, HKEY toRoot, const char* toPath,
                  const char* valueName) {
    HKEY key = OpenKeyForRead(fromRoot, fromPath);
    DWORD type = REG_NONE;
    DWORD size = sizeof(CopiedValue);
    LONG result = key == nullptr
                      ? ERROR_FILE_NOT_FOUND
                      : RegQueryValueExA(key, valueName, nullptr, &type, CopiedValue, &size);
    CloseKey(key);
    // A missing source key or value deletes the destination value and counts as success, so the
    // copy mirrors the absence.
    if (result == ERROR_FILE_NOT_FOUND) {
        DeleteRegValue(toRoot, toPath, valueName);
        return true;
    }
    // The source's type is kept; any other error, such as a value larger than CopiedValue, gives
    // false.
    return result == ERROR_SUCCESS && SetValue(toRoot, toPath, valueName, type, CopiedValue, size);
}

static bool CopyValues(HKEY from, HKEY to, const KeyName& toName) {
    bool whole = true;
    for (DWORD index = 0;; ++index) {
        char name[kValueNameSize];
        DWORD nameLength = sizeof(name);
        DWORD type = REG_NONE;
        DWORD size = sizeof(CopiedValue);
        LONG result =
            RegEnumValueA(from, index, name, &nameLength, nullptr, &type, CopiedValue, &size);
        if (result == ERROR_NO_MORE_ITEMS) {
            return whole;
        }
        if (result != ERROR_SUCCESS) {
            // ERROR_MORE_DATA means the name or data did not fit; that value is skipped, the copy
            // is marked incomplete, and enumeration goes on.
            if (result != ERROR_MORE_DATA) {
                return false;
            }
            whole = false;
            continue;
        }
        // WriteValue comes first, so it runs even after an earlier failure.
        whole = WriteValue(to, toName, name, type, CopiedValue, size) && whole;
    }
}

static bool CopySubkeys(HKEY from, HKEY fromRoot, const char* fromPath, HKEY toRoot,
                        const char* toPath) {
    bool whole = true;
    for (DWORD index = 0;; ++index) {
        char name[kSubkeyNameSize];
        DWORD length = sizeof(name);
        LONG result = RegEnumKeyExA(from, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) {
            return whole;
        }
        if (result != ERROR_SUCCESS) {
            return false;
        }
        char fromChild[kKeyNameSize];
        char toChild[kKeyNameSize];
        // whole comes last, so each subkey is still copied after an earlier one failed.
        whole = FormatText(fromChild, sizeof(fromChild), "%s\\%s", fromPath, name) &&
                FormatText(toChild, sizeof(toChild), "%s\\%s", toPath, name) &&
                CopyRegTree(fromRoot, fromChild, toRoot, toChild) && whole;
    }
}

bool CopyRegTree(HKEY fromRoot, const char* fromPath, HKEY toRoot, const char* toPath) {
    HKEY from = OpenKeyForRead(fromRoot, fromPath);
    if (from == nullptr) {
        return false;
    }
    KeyName toName;
    HKEY to = CreateKeyForWrite(toRoot, toPath, toName);
    // The destination handle is closed before the subkeys are copied, because those create their
    // own keys by path.
    bool whole = to != nullptr && CopyValues(from, to, toName);
    CloseKey(to);
    // Subkeys are copied only when the destination key could be created.
    whole = to != nullptr && CopySubkeys(from, fromRoot, fromPath, toRoot, toPath) && whole;
    CloseKey(from);
    return whole;
}
