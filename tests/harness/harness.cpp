/*
 * File, folder and registry helpers that the test programs share, plus Installation, which lays
 * out a per-test copy of the product. Installation builds on these helpers: its constructor clears
 * any old tree with RemoveTree, creates the folders with MakeFolders, copies the built
 * uninstall.exe, and then sets how Wine runs that program under a KeyGuard. Its destructor undoes
 * this in reverse order. SnapshotTree and Hex turn folder contents into text, so tests can compare
 * a whole tree as a single string and show a readable difference.
 */
#include "harness/harness.h"

#include "support/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>

namespace harness {

namespace {

const char kTestsRoot[] = "C:\\vexlor tests";
const char kProgramName[] = "uninstall.exe";
const char kAppDefaults[] = "Software\\Wine\\AppDefaults\\";
const int kMaxTreeDepth = 32;
const int kRemoveTries = 30;
const DWORD kRemoveRetryPause = 100;

// Cuts at the last backslash, so "C:\a\b" gives "C:\a" and "C:\a" gives "C:". A path without a
// backslash gives the empty string, which stops MakeFolders from climbing further.
std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsFolder(const WIN32_FIND_DATAA& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsDotEntry(const WIN32_FIND_DATAA& entry) {
    return strcmp(entry.cFileName, ".") == 0 || strcmp(entry.cFileName, "..") == 0;
}

// The entries of a folder, without "." and "..", sorted by name.
std::vector<WIN32_FIND_DATAA> ListFolder(const std::string& folder) {
    std::vector<WIN32_FIND_DATAA> entries;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        if (!IsDotEntry(entry)) {
            entries.push_back(entry);
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    std::sort(entries.begin(), entries.end(),
              [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
                  return _stricmp(a.cFileName, b.cFileName) < 0;
              });
    return entries;
}

// Makes one pass and ignores every failure, so RemoveTree can call it again. Clearing the
// attributes first lets read-only files and folders be deleted. Below kMaxTreeDepth the children
// are not visited, so RemoveDirectoryA fails on a folder that is still full, and the caller sees
// the path remain.
void RemoveTreeOnce(const std::string& path, int depth) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileA(path.c_str());
        return;
    }
    if (depth < kMaxTreeDepth) {
        for (const WIN32_FIND_DATAA& entry : ListFolder(path)) {
            RemoveTreeOnce(path + "\\" + entry.cFileName, depth + 1);
        }
    }
    RemoveDirectoryA(path.c_str());
}

// Writes a folder as "name\" on its own line and then its contents with that prefix. A file is
// written as "name = hex bytes". For example, a file a.txt holding "AB" in folder sub gives "sub\"
// followed by "sub\a.txt = 41 42".
void SnapshotFolder(const std::string& folder, const std::string& relative, int depth,
                    std::string& out) {
    if (depth >= kMaxTreeDepth) {
        return;
    }
    for (const WIN32_FIND_DATAA& entry : ListFolder(folder)) {
        std::string name = relative + entry.cFileName;
        std::string full = folder + "\\" + entry.cFileName;
        if (IsFolder(entry)) {
            out += name + "\\\n";
            SnapshotFolder(full, name + "\\", depth + 1, out);
        } else {
            out += name + " = " + Hex(ReadFileBytes(full)) + "\n";
        }
    }
}

}  // namespace

// Takes the path of the running executable and drops the file name.
std::string BuildFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof(path));
    return Parent(path);
}

std::string FixtureFolder() {
    return BuildFolder() + "\\fixtures";
}

// WinNtMajorVersion comes from support/system.h; any nonzero result counts as the NT family.
Family CurrentFamily() {
    return WinNtMajorVersion() != 0 ? Family::Nt : Family::Win9x;
}

const char* FamilyName(Family family) {
    return family == Family::Nt ? "nt" : "9x";
}

// Wine reads the Version value under AppDefaults\<exe> to choose the Windows version that program
// sees. The stored size counts the terminating NUL.
void SetProgramVersion(const char* exeName, const char* version) {
    std::string key = std::string(kAppDefaults) + exeName;
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create " << key << ", error " << GetLastError();
        return;
    }
    if (version != nullptr) {
        RegSetValueExA(handle, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                       static_cast<DWORD>(strlen(version) + 1));
    } else {
        RegDeleteValueA(handle, "Version");
    }
    RegCloseKey(handle);
}

void SetProgramFamily(const char* exeName, Family family) {
    // For NT the value is deleted rather than set, so the program falls back to the prefix's own
    // version.
    SetProgramVersion(exeName, family == Family::Win9x ? "win98" : nullptr);
}

// Converts in two passes, UTF-8 to UTF-16 and then to the code page, and asks each API for the
// size first. Because the input length is -1, each count includes the terminator, which the final
// resize removes. For example, "AB" gives a count of 3 and ends as 2 bytes. A failed conversion
// yields a count of 0 and an empty string.
std::string InCodePage(UINT codePage, const char* utf8) {
    int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(wideLength, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], wideLength);
    int length = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(length, '\0');
    WideCharToMultiByte(codePage, 0, wide.c_str(), -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(length > 0 ? length - 1 : 0);
    return bytes;
}

std::string Gbk(const char* utf8) {
    const UINT kGbk = 936;
    return InCodePage(kGbk, utf8);
}

// The four-byte buffer fits " XX" plus its NUL. The first byte gets no leading blank, so "AB"
// becomes "41 42".
std::string Hex(const std::string& bytes) {
    std::string out;
    char byte[4];
    for (unsigned char c : bytes) {
        snprintf(byte, sizeof(byte), out.empty() ? "%02X" : " %02X", c);
        out += byte;
    }
    return out;
}

bool PathExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Sharing write access lets the helper read a file that another process still holds open for
// writing. A file that cannot be opened reads as empty, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof(block), &got, nullptr) && got > 0) {
        bytes.append(block, got);
    }
    CloseHandle(file);
    return bytes;
}

// CREATE_ALWAYS replaces any existing file. The result is true only when every byte was written.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

// Creates the parents first by recursion and stops at a drive such as "C:", whose parent ends in
// ':'. A folder that appears meanwhile counts as success.
bool MakeFolders(const std::string& path) {
    if (path.empty() || PathExists(path)) {
        return true;
    }
    std::string parent = Parent(path);
    if (!parent.empty() && parent.back() != ':' && !MakeFolders(parent)) {
        return false;
    }
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool RemoveTree(const std::string& path) {
    // Bounded retries: a program that just ended may still hold a file briefly.
    for (int attempt = 0; attempt < kRemoveTries; ++attempt) {
        RemoveTreeOnce(path, 0);
        if (!PathExists(path)) {
            return true;
        }
        Sleep(kRemoveRetryPause);
    }
    return false;
}

std::string SnapshotTree(const std::string& folder) {
    std::string out;
    SnapshotFolder(folder, "", 0, out);
    return out;
}

// The old tree is removed first, so leftovers from an aborted earlier run cannot affect this test.
Installation::Installation(const std::string& name)
    : root_(std::string(kTestsRoot) + "\\" + name), folder_(root_ + "\\Program Files\\Vexlor") {
    RemoveTree(root_);
    if (!MakeFolders(folder_)) {
        ADD_FAILURE() << "cannot create " << folder_ << ", error " << GetLastError();
    }
    std::string built = BuildFolder() + "\\" + kProgramName;
    if (!CopyFileA(built.c_str(), ProgramPath().c_str(), FALSE)) {
        ADD_FAILURE() << "cannot copy " << built << ", error " << GetLastError();
    }
    // The guard must save the AppDefaults key before SetProgramFamily changes it, or the
    // destructor would restore the changed setting.
    programDefaults_ = std::make_unique<KeyGuard>(
        HKEY_CURRENT_USER, (std::string(kAppDefaults) + kProgramName).c_str());
    SetProgramFamily(kProgramName, CurrentFamily());
}

Installation::~Installation() {
    // Restores the registry before removing files, reversing the order the constructor used.
    programDefaults_.reset();
    RemoveTree(root_);
    RemoveDirectoryA(kTestsRoot);  // only when no other installation is left in it
}

// An empty relative path names the installation folder itself.
std::string Installation::PathOf(const std::string& relative) const {
    return relative.empty() ? folder_ : folder_ + "\\" + relative;
}

bool Installation::WriteFile(const std::string& relative, const std::string& bytes) const {
    return WriteFileBytes(PathOf(relative), bytes);
}

bool Installation::MakeFolder(const std::string& relative) const {
    return MakeFolders(PathOf(relative));
}

bool Installation::Exists(const std::string& relative) const {
    return PathExists(PathOf(relative));
}

bool Installation::WriteStubVexlor() const {
    std::string stub = FixtureFolder() + "\\Vexlor.exe";
    if (CopyFileA(stub.c_str(), PathOf("Vexlor.exe").c_str(), FALSE)) {
        return true;
    }
    ADD_FAILURE() << "cannot copy " << stub << ", error " << GetLastError();
    return false;
}

// An empty list writes an empty file.
bool Installation::WriteList(const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return WriteFile("Uninstall.lst", bytes);
}

}  // namespace harness
