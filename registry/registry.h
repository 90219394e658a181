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
extern const char kSettingsKey[];

bool MakeKeyPath(HKEY root, const char* keyPath, char* fullName);

void SetRegString(HKEY root, const char* keyPath, const char* valueName, const char* text);
void SetRegDword(HKEY root, const char* keyPath, const char* valueName, DWORD number);
void SetRegBinary(HKEY root, const char* keyPath, const char* valueName, const void* bytes,
                  DWORD count);
bool GetRegString(HKEY root, const char* keyPath, const char* valueName, char* buffer,
                  const char* defaultText, DWORD size);
DWORD GetRegDword(HKEY root, const char* keyPath, const char* valueName, DWORD defaultNumber);
// The number of bytes read into the buffer; 0 when the key or the value is
// missing or the value does not fit.
DWORD GetRegBinary(HKEY root, const char* keyPath, const char* valueName, void* buffer, DWORD size);
void DeleteRegValue(HKEY root, const char* keyPath, const char* valueName);
void DeleteRegKey(HKEY root, const char* keyPath);
void DeleteRegTree(HKEY root, const char* keyPath);
bool RegKeyExists(HKEY root, const char* keyPath);

void SetSettingString(const char* keyPath, const char* valueName, const char* text);
void SetSettingDword(const char* keyPath, const char* valueName, DWORD number);
bool GetSettingString(const char* keyPath, const char* valueName, char* buffer,
                      const char* defaultText, DWORD size);
DWORD GetSettingDword(const char* keyPath, const char* valueName, DWORD defaultNumber);

#endif
