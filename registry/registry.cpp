#include "registry/registry.h"

#include "support/system.h"
#include "support/text.h"

#include <string.h>

const char kSettingsKey[] = "Software\\Vexlor";

// Keys deleted by the current pass of DeleteRegTree.
static int DeletedInPass = 0;

bool MakeKeyPath(HKEY root, const char* keyPath, char* fullName) {
    if (strlen(keyPath) > static_cast<size_t>(kMaxKeyPath)) {
        return false;
    }
    if (root == HKEY_CURRENT_USER) {
        return FormatText(fullName, kKeyNameSize, "%s%s%s", kSettingsKey,
                          keyPath[0] != '\0' ? "\\" : "", keyPath);
    }
    return CopyText(fullName, kKeyNameSize, keyPath);
}

static HKEY CreateKeyForWrite(HKEY root, const char* keyPath) {
    char fullName[kKeyNameSize];
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (!MakeKeyPath(root, keyPath, fullName) ||
        RegCreateKeyExA(root, fullName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, &disposition) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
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

static void SetValue(HKEY root, const char* keyPath, const char* valueName, DWORD type,
                     const void* data, DWORD size) {
    HKEY key = CreateKeyForWrite(root, keyPath);
    if (key != nullptr) {
        RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size);
        CloseKey(key);
    }
}

void SetRegString(HKEY root, const char* keyPath, const char* valueName, const char* text) {
    SetValue(root, keyPath, valueName, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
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
        RegDeleteValueA(key, valueName);
        CloseKey(key);
    }
}

void DeleteRegKey(HKEY root, const char* keyPath) {
    char fullName[kKeyNameSize];
    if (MakeKeyPath(root, keyPath, fullName)) {
        RegDeleteKeyA(root, fullName);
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
    if (RegDeleteKeyA(root, fullName) == ERROR_SUCCESS) {
        ++DeletedInPass;
    }
}

void DeleteRegTree(HKEY root, const char* keyPath) {
    char fullName[kKeyNameSize];
    if (!MakeKeyPath(root, keyPath, fullName)) {
        return;
    }
    // On the 9x family RegDeleteKeyA removes a key with all its subkeys.
    if (WinNtMajorVersion() == 0 && fullName[0] != '\0' &&
        RegDeleteKeyA(root, fullName) == ERROR_SUCCESS) {
        return;
    }
    do {
        DeletedInPass = 0;
        DeleteTreePass(root, fullName);
    } while (DeletedInPass != 0);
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
