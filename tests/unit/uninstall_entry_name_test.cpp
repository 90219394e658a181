/*
 * Tests three path helpers. GetInstallationFolder cuts a program path back to its folder.
 * ResolveEntry joins an uninstall entry onto a folder and accepts only names that stay strictly
 * inside that folder, leaving an empty result whenever it refuses. FindSpareName picks the first
 * numbered ".tmp" name that is not taken. The fixture gives each test a fresh folder under the
 * temp folder; TearDown deletes the files made through Create, then the folder.
 */
#include "support/entry_name.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/text.h"

namespace {

// When found is false, folder is not compared, so it stays empty.
struct FolderCase {
    const char* programPath;
    bool found;
    const char* folder;
};

TEST(EntryNameTest, InstallationFolderFromProgramPath) {
    const FolderCase cases[] = {
        {"C:\\Program Files\\Vexlor\\uninstall.exe", true, "C:\\Program Files\\Vexlor"},
        {"C:\\uninstall.exe", true, "C:\\"},
        {"\\\\srv\\share\\uninstall.exe", true, "\\\\srv\\share"},
        {"uninstall.exe", false, ""},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.programPath);
        char folder[kPathSize] = "";
        EXPECT_EQ(c.found, GetInstallationFolder(c.programPath, folder, sizeof(folder)));
        if (c.found) {
            EXPECT_STREQ(c.folder, folder);
        }
    }
}

// A folder in the temp folder, made for one test and removed after it.
class EntryNameFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[kPathSize];
        ASSERT_NE(0u, GetTempPathA(sizeof(temp), temp));
        // The process id in the name keeps test runs in separate processes out of each other's
        // folder.
        folder_ = std::string(temp) + "vxentry" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
        // The trailing backslash is added after the folder is made, so tests can write folder_ +
        // name directly.
        folder_ += "\\";
    }
    // The files go first, because RemoveDirectoryA removes only an empty directory.
    void TearDown() override {
        for (const std::string& name : created_) {
            DeleteFileA(name.c_str());
        }
        RemoveDirectoryA(folder_.c_str());
    }
    // ASSERT_NE returns from Create alone, so a file that could not be made is never added to
    // created_.
    void Create(const std::string& name) {
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << name << " error " << GetLastError();
        CloseHandle(file);
        created_.push_back(name);
    }

    std::string folder_;
    std::vector<std::string> created_;
};

TEST_F(EntryNameFolder, EntriesInsideTheFolderResolve) {
    struct Case {
        const char* entry;
        const char* fullName;  // relative to the folder
    };
    // Forward slashes become backslashes, ".." and "." steps that stay inside collapse, and
    // leading blanks and a trailing backslash are kept.
    const Case cases[] = {
        {"a.txt", "a.txt"},          {" a.txt", " a.txt"},        {"sub\\a.txt", "sub\\a.txt"},
        {"sub/a.txt", "sub\\a.txt"}, {"sub\\..\\a.txt", "a.txt"}, {".\\a.txt", "a.txt"},
        {"sub\\", "sub\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        char fullName[kPathSize];
        ASSERT_TRUE(ResolveEntry(folder_.c_str(), c.entry, fullName, sizeof(fullName)));
        EXPECT_EQ(folder_ + c.fullName, fullName);
    }
}

TEST_F(EntryNameFolder, EntriesOutsideTheFolderArePassedOver) {
    // With folder_ "C:\T\vxentry42\", the search starts before the trailing backslash, so it finds
    // the one before "vxentry42", and ownName is "vxentry42".
    const size_t nameStart = folder_.rfind('\\', folder_.size() - 2) + 1;
    const std::string ownName = folder_.substr(nameStart, folder_.size() - 1 - nameStart);
    // Refused: anything that climbs out, names carrying a drive, root, share or device, and names
    // that resolve to the folder itself or to nothing.
    const std::string outside[] = {
        "..\\a.txt",
        "sub\\..\\..\\a.txt",
        "..\\" + ownName + "x\\a.txt",  // a sibling whose name begins with the folder's
        "C:\\windows\\win.ini",
        "C:a.txt",
        "\\windows\\win.ini",
        "\\\\srv\\share\\a.txt",
        "\\\\?\\C:\\windows\\win.ini",
        "\\\\.\\NUL",
        ".",
        "sub\\..",
        ".\\",
        "..",
        "",
    };
    for (const std::string& entry : outside) {
        SCOPED_TRACE(entry);
        // "sentinel" is there to prove that a refusal clears the buffer.
        char fullName[kPathSize] = "sentinel";
        EXPECT_FALSE(ResolveEntry(folder_.c_str(), entry.c_str(), fullName, sizeof(fullName)));
        EXPECT_STREQ("", fullName);
    }
}

TEST_F(EntryNameFolder, NameTooLongIsPassedOverNotCut) {
    // room is what a kPathSize buffer leaves after folder_ and the NUL: for a 30-character
    // folder_, kPathSize - 31. An entry of room + 1 bytes is one byte too long.
    const int room = kPathSize - 1 - static_cast<int>(folder_.size());
    char fullName[kPathSize];
    EXPECT_TRUE(ResolveEntry(folder_.c_str(), "sub\\a.txt", fullName, sizeof(fullName)));
    EXPECT_FALSE(ResolveEntry(folder_.c_str(), std::string(room + 1, 'a').c_str(), fullName,
                              sizeof(fullName)));
    EXPECT_STREQ("", fullName);
    // Sixteen bytes cannot hold the temp folder's path plus "a.txt".
    char small[16];
    EXPECT_FALSE(ResolveEntry(folder_.c_str(), "a.txt", small, sizeof(small)));
    EXPECT_STREQ("", small);
}

// Numbers start at 0, and taken numbers are skipped, so with .0 and .1 present the answer is .2. A
// 16-byte buffer cannot hold any candidate, so the search fails.
TEST_F(EntryNameFolder, SpareNameIsTheFirstFreeNumber) {
    const std::string name = folder_ + "vxaext.dll";
    char spare[kPathSize];
    ASSERT_TRUE(FindSpareName(name.c_str(), spare, sizeof(spare)));
    EXPECT_EQ(name + ".0.tmp", spare);
    Create(name + ".0.tmp");
    Create(name + ".1.tmp");
    ASSERT_TRUE(FindSpareName(name.c_str(), spare, sizeof(spare)));
    EXPECT_EQ(name + ".2.tmp", spare);
    char small[16];
    EXPECT_FALSE(FindSpareName(name.c_str(), small, sizeof(small)));
}

}  // namespace
