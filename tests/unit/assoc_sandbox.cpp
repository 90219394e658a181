/*
 * Builds a registry sandbox for association tests. The constructor puts a harness::KeyGuard on
 * every archive extension from ArchiveTypeTable, on ".v00" to ".v99", and on kSettingsKey under
 * HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE. It then moves the two New-menu template files in the
 * build folder aside and deletes all those keys, so a test starts with none of them; Clear wipes
 * the same keys again between cases. The Put helpers create the key when needed and ignore any
 * registry failure.
 */
#include "assoc_sandbox.h"

#include "registry/registry.h"
#include "setup/archive_types.h"
#include "support/text.h"

#include <stdio.h>

namespace assoc {

namespace {

const char* const kTemplateFiles[] = {"vxanew.dat", "zipnew.dat"};
const char kAsideSuffix[] = ".aside";

// Renames each template file to its path plus kAsideSuffix; the result of MoveFileA is not
// checked, so an absent file is simply left absent.
void SetTemplatesAside() {
    for (const char* name : kTemplateFiles) {
        std::string path = AssociationSandbox::TemplatePath(name);
        MoveFileA(path.c_str(), (path + kAsideSuffix).c_str());
    }
}

// Deletes whatever file now sits at the template path before moving the aside copy back, since
// MoveFileA will not move onto an existing file.
void PutTemplatesBack() {
    for (const char* name : kTemplateFiles) {
        std::string path = AssociationSandbox::TemplatePath(name);
        DeleteFileA(path.c_str());
        MoveFileA((path + kAsideSuffix).c_str(), path.c_str());
    }
}

}  // namespace

std::vector<std::string> ArchiveExtensions() {
    std::vector<std::string> extensions;
    for (const ArchiveType& type : ArchiveTypeTable) {
        char extension[kExtensionSize];
        for (const char* rest = type.extensions;
             (rest = NextExtension(rest, extension, sizeof(extension))) != nullptr;) {
            extensions.push_back(extension);
        }
    }
    return extensions;
}

// For example, number 7 gives ".v07"; the 8-byte buffer holds the four characters and the
// terminator.
std::vector<std::string> VolumeExtensions() {
    std::vector<std::string> volumes;
    for (int number = 0; number < 100; ++number) {
        char volume[8];
        snprintf(volume, sizeof(volume), ".v%02d", number);
        volumes.push_back(volume);
    }
    return volumes;
}

// Returns "<missing>" when GetRegString fails, so callers can tell an absent value from an empty
// one.
std::string ReadText(HKEY root, const std::string& key, const char* value) {
    char buffer[kPathSize];
    if (!GetRegString(root, key.c_str(), value, buffer, "", sizeof(buffer))) {
        return "<missing>";
    }
    return buffer;
}

void PutKey(HKEY root, const std::string& key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(handle);
    }
}

// The length is text.size() + 1 so the terminator is stored with the REG_SZ data.
void PutText(HKEY root, const std::string& key, const char* value, const std::string& text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(handle);
    }
}

// Stores the four bytes of number in memory order as REG_DWORD data.
void PutDword(HKEY root, const std::string& key, const char* value, DWORD number) {
    PutValue(root, key, value, REG_DWORD,
             std::string(reinterpret_cast<const char*>(&number), sizeof(number)));
}

// Writes bytes exactly as given, with no terminator added, so text values must already carry their
// own.
void PutValue(HKEY root, const std::string& key, const char* value, DWORD type,
              const std::string& bytes) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(handle, value, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
        RegCloseKey(handle);
    }
}

AssociationSandbox::AssociationSandbox() {
    for (const std::string& extension : ArchiveExtensions()) {
        guards_.push_back(
            std::make_unique<harness::KeyGuard>(HKEY_CLASSES_ROOT, extension.c_str()));
    }
    for (const std::string& volume : VolumeExtensions()) {
        guards_.push_back(std::make_unique<harness::KeyGuard>(HKEY_CLASSES_ROOT, volume.c_str()));
    }
    guards_.push_back(std::make_unique<harness::KeyGuard>(HKEY_CURRENT_USER, kSettingsKey));
    guards_.push_back(std::make_unique<harness::KeyGuard>(HKEY_LOCAL_MACHINE, kSettingsKey));
    SetTemplatesAside();
    Clear();
}

// Puts the template files back before dropping the guards.
AssociationSandbox::~AssociationSandbox() {
    PutTemplatesBack();
    guards_.clear();
}

void AssociationSandbox::Clear() const {
    for (const std::string& extension : ArchiveExtensions()) {
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, extension.c_str());
    }
    for (const std::string& volume : VolumeExtensions()) {
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, volume.c_str());
    }
    harness::DeleteKeyTree(HKEY_CURRENT_USER, kSettingsKey);
    harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, kSettingsKey);
}

std::string AssociationSandbox::TemplatePath(const char* fileName) {
    return harness::BuildFolder() + "\\" + fileName;
}

}  // namespace assoc
