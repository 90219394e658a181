#include "registry/registry.h"

#include "support/changes.h"
#include "support/run_log.h"
#include "support/system.h"
#include "support/text.h"
#include "support/strings.h"

const char kSettingsKey[] = "Software\\Vexlor";

// Keys deleted by the current pass of DeleteRegTree.
static int DeletedInPass = 0;

// The roots that the run changed, in the order of kFlushedRoots.
static const HKEY kFlushedRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
static bool RootWritten[sizeof(kFlushedRoots) / sizeof(kFlushedRoots[0])] = {};

void NoteRootWritten(HKEY root) {
    for (size_t i = 0; i < sizeof(kFlushedRoots) / sizeof(kFlushedRoots[0]); ++i) {
        if (kFlushedRoots[i] == root) {
            RootWritten[i] = true;
        }
    }
}

// Every change of a key or value is reported here.
static void NoteKeyChange(Change change, const char* fullName, const char* valueName, HKEY root) {
    NoteRootWritten(root);
    NoteChange(change, fullName, valueName, root);
}

void FlushWrittenRoots() {
    for (size_t i = 0; i < sizeof(kFlushedRoots) / sizeof(kFlushedRoots[0]); ++i) {
        if (RootWritten[i] && RegFlushKey(kFlushedRoots[i]) == ERROR_SUCCESS) {
            RootWritten[i] = false;
            LogLine("flushed        %s", RootName(kFlushedRoots[i]));
        }
    }
}

bool MakeKeyPath(HKEY root, const char* keyPath, char* fullName) {
    if (TextLength(keyPath) > kMaxKeyPath) {
        return false;
    }
    if (root == HKEY_CURRENT_USER) {
        return FormatText(fullName, kKeyNameSize, "%s%s%s", kSettingsKey,
                          keyPath[0] != '\0' ? "\\" : "", keyPath);
    }
    return CopyText(fullName, kKeyNameSize, keyPath);
}

// fullName receives the key's full name (kKeyNameSize bytes).
static HKEY CreateKeyForWrite(HKEY root, const char* keyPath, char* fullName) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (!MakeKeyPath(root, keyPath, fullName) ||
        RegCreateKeyExA(root, fullName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, &disposition) != ERROR_SUCCESS) {
        return nullptr;
    }
    if (disposition == REG_CREATED_NEW_KEY) {
        NoteKeyChange(Change::KeyCreated, fullName, nullptr, root);
    }
    return key;
}

// Every value is written here, so that each write is reported once.
static bool WriteValue(HKEY key, HKEY root, const char* fullName, const char* valueName, DWORD type,
                       const void* data, DWORD size) {
    if (RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size) !=
        ERROR_SUCCESS) {
        return false;
    }
    NoteKeyChange(Change::ValueSet, fullName, valueName, root);
    return true;
}

static HKEY OpenKeyForRead(HKEY root, const char* keyPath) {
    char fullName[kKeyNameSize];
    HKEY key = nullptr;
    if (!MakeKeyPath(root, keyPath, fullName) ||
        RegOpenKeyExA(root, fullName, 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, &key) !=
            ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

static bool CloseKey(HKEY key) {
    return key != nullptr && RegCloseKey(key) == ERROR_SUCCESS;
}

static bool SetValue(HKEY root, const char* keyPath, const char* valueName, DWORD type,
                     const void* data, DWORD size) {
    char fullName[kKeyNameSize];
    HKEY key = CreateKeyForWrite(root, keyPath, fullName);
    if (key == nullptr) {
        return false;
    }
    bool written = WriteValue(key, root, fullName, valueName, type, data, size);
    CloseKey(key);
    return written;
}

void SetRegString(HKEY root, const char* keyPath, const char* valueName, const char* text) {
    SetValue(root, keyPath, valueName, REG_SZ, text, static_cast<DWORD>(TextLength(text) + 1));
}

void SetRegDword(HKEY root, const char* keyPath, const char* valueName, DWORD number) {
    SetValue(root, keyPath, valueName, REG_DWORD, &number, sizeof(number));
}

void SetRegBinary(HKEY root, const char* keyPath, const char* valueName, const void* bytes,
                  DWORD count) {
    SetValue(root, keyPath, valueName, REG_BINARY, bytes, count);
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
    LONG result =
        RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(buffer), &size);
    CloseKey(key);
    *stored = size;
    return result == ERROR_SUCCESS;
}

// A stored text need not carry its terminator: it ends right after the stored
// bytes, and one that fills the whole buffer without it does not fit.
static bool EndsInside(char* buffer, DWORD stored, DWORD size) {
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
    if (!QueryValue(root, keyPath, valueName, &number, sizeof(number), &stored)) {
        return defaultNumber;
    }
    return number;
}

DWORD GetRegBinary(HKEY root, const char* keyPath, const char* valueName, void* buffer,
                   DWORD size) {
    HKEY key = OpenKeyForRead(root, keyPath);
    if (key == nullptr) {
        return 0;
    }
    LONG result =
        RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(buffer), &size);
    CloseKey(key);
    return result == ERROR_SUCCESS ? size : 0;
}

void DeleteRegValue(HKEY root, const char* keyPath, const char* valueName) {
    char fullName[kKeyNameSize];
    HKEY key = nullptr;
    if (MakeKeyPath(root, keyPath, fullName) &&
        RegOpenKeyExA(root, fullName, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        if (RegDeleteValueA(key, valueName) == ERROR_SUCCESS) {
            NoteKeyChange(Change::ValueDeleted, fullName, valueName, root);
        }
        CloseKey(key);
    }
}

// Every key is deleted here, so that each deletion is reported once.
static bool DeleteKey(HKEY root, const char* fullName) {
    if (RegDeleteKeyA(root, fullName) != ERROR_SUCCESS) {
        return false;
    }
    NoteKeyChange(Change::KeyDeleted, fullName, nullptr, root);
    return true;
}

void DeleteRegKey(HKEY root, const char* keyPath) {
    char fullName[kKeyNameSize];
    if (MakeKeyPath(root, keyPath, fullName)) {
        DeleteKey(root, fullName);
    }
}

// Deletes the deepest keys first; the enumeration index runs on while subkeys
// are deleted beneath it, so one pass may pass over some, which a later pass takes.
static void DeleteTreePass(HKEY root, const char* fullName) {
    if (fullName[0] == '\0') {
        return;  // never the root itself
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, fullName, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    const int kSubkeyNameSize = 200;
    const int kChildNameSize = 512;
    char subkey[kSubkeyNameSize];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(subkey);
        if (RegEnumKeyExA(key, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        char child[kChildNameSize];
        if (FormatText(child, sizeof(child), "%s\\%s", fullName, subkey)) {
            DeleteTreePass(root, child);
        }
    }
    CloseKey(key);
    if (DeleteKey(root, fullName)) {
        ++DeletedInPass;
    }
}

void DeleteRegTree(HKEY root, const char* keyPath) {
    char fullName[kKeyNameSize];
    if (!MakeKeyPath(root, keyPath, fullName)) {
        return;
    }
    // On the 9x family RegDeleteKeyA removes a key with all its subkeys.
    if (WinNtMajorVersion() == 0 && fullName[0] != '\0' && DeleteKey(root, fullName)) {
        return;
    }
    do {
        DeletedInPass = 0;
        DeleteTreePass(root, fullName);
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
    return CountRegKeyContents(root, keyPath, &subkeys, &values) && subkeys == 0 && values == 0;
}

void DeleteRegKeyIfEmpty(HKEY root, const char* keyPath) {
    if (RegKeyIsEmpty(root, keyPath)) {
        DeleteRegKey(root, keyPath);
    }
}

bool RegKeyExists(HKEY root, const char* keyPath) {
    char fullName[kKeyNameSize];
    HKEY key = nullptr;
    if (!MakeKeyPath(root, keyPath, fullName) ||
        RegOpenKeyExA(root, fullName, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    CloseKey(key);
    return true;
}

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
    char fullName[kKeyNameSize];
    CloseKey(CreateKeyForWrite(root, keyPath, fullName));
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
    if (result == ERROR_FILE_NOT_FOUND) {
        DeleteRegValue(toRoot, toPath, valueName);
        return true;
    }
    return result == ERROR_SUCCESS && SetValue(toRoot, toPath, valueName, type, CopiedValue, size);
}

static bool CopyValues(HKEY from, HKEY to, HKEY toRoot, const char* toFullName) {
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
            if (result != ERROR_MORE_DATA) {
                return false;
            }
            whole = false;
            continue;
        }
        whole = WriteValue(to, toRoot, toFullName, name, type, CopiedValue, size) && whole;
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
    char toFullName[kKeyNameSize];
    HKEY to = CreateKeyForWrite(toRoot, toPath, toFullName);
    bool whole = to != nullptr && CopyValues(from, to, toRoot, toFullName);
    CloseKey(to);
    whole = to != nullptr && CopySubkeys(from, fromRoot, fromPath, toRoot, toPath) && whole;
    CloseKey(from);
    return whole;
}
