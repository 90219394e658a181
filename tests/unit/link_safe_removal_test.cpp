#include "support/link_safe_removal.h"
#include "support/file_changes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"

namespace {

struct RemovalCase {
    const char* name;
    DWORD attributes;
    EntryKind meant;
    EntryRemoval expected;
};

// Wine makes no link that a handle shows as one: what it would do with a
// junction, a mount point or a symbolic link is shown on the attributes such a
// handle gives on Windows.
TEST(LinkSafeRemoval, ALinkGoesAsItselfAndAnEntryOfTheOtherKindStays) {
    const DWORD kFolderLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const DWORD kFileLink = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT;
    const RemovalCase cases[] = {
        {"file", FILE_ATTRIBUTE_ARCHIVE, EntryKind::File, EntryRemoval::Delete},
        {"file without attributes", FILE_ATTRIBUTE_NORMAL, EntryKind::File, EntryRemoval::Delete},
        {"folder", FILE_ATTRIBUTE_DIRECTORY, EntryKind::Folder, EntryRemoval::EmptyThenDelete},
        {"hidden read-only folder",
         FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY,
         EntryKind::Folder, EntryRemoval::EmptyThenDelete},
        {"folder where a file is meant", FILE_ATTRIBUTE_DIRECTORY, EntryKind::File,
         EntryRemoval::Keep},
        {"file where a folder is meant", FILE_ATTRIBUTE_ARCHIVE, EntryKind::Folder,
         EntryRemoval::Keep},
        {"junction or folder link where a folder is meant", kFolderLink, EntryKind::Folder,
         EntryRemoval::Delete},
        {"junction or folder link where a file is meant", kFolderLink, EntryKind::File,
         EntryRemoval::Delete},
        {"file link where a file is meant", kFileLink, EntryKind::File, EntryRemoval::Delete},
        {"file link where a folder is meant", kFileLink, EntryKind::Folder, EntryRemoval::Delete},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(RemovalOf(c.attributes, c.meant)));
    }
}

// A folder of its own for each test, standing for one of the user's.
class RemovedEntries : public ::testing::Test {
  protected:
    void SetUp() override {
        if (harness::CurrentFamily() != harness::Family::Nt) {
            GTEST_SKIP() << "the NT family only";
        }
        folder_ = std::string("C:\\vexlor tests\\removed entries");
        harness::RemoveTree(folder_);
        ASSERT_TRUE(harness::MakeFolders(folder_));
    }
    void TearDown() override {
        if (!folder_.empty()) {
            harness::RemoveTree(folder_);
        }
    }

    std::string Path(const char* name) const { return folder_ + "\\" + name; }

    std::string folder_;
};

// The folder's path that the emptier was called with, and whether the folder
// could be renamed meanwhile; the emptier removes the file "inside.txt".
std::string EmptiedFolder;
bool RenamedWhileHeld = false;

void RemoveInside(const char* folder) {
    EmptiedFolder = folder;
    const std::string moved = std::string(folder) + " moved";
    RenamedWhileHeld = MoveFileA(folder, moved.c_str()) != FALSE;
    if (RenamedWhileHeld) {
        MoveFileA(moved.c_str(), folder);
    }
    DeleteFileA((std::string(folder) + "\\inside.txt").c_str());
}

struct EntryCase {
    const char* name;
    bool folder;         // the entry laid out is a folder, else a file
    const char* inside;  // a file put into the folder, or null
    EntryKind meant;
    bool withEmptier;
    bool removed;
    const char* emptied;  // the name the emptier was called for, or ""
};

TEST_F(RemovedEntries, EachEntryGoesOnlyWhenItIsTheKindMeant) {
    const EntryCase cases[] = {
        {"file", false, nullptr, EntryKind::File, false, true, ""},
        {"empty folder", true, nullptr, EntryKind::Folder, false, true, ""},
        {"folder that is not empty", true, "kept.txt", EntryKind::Folder, false, false, ""},
        {"folder emptied while it is held", true, "inside.txt", EntryKind::Folder, true, true,
         "entry"},
        {"folder that keeps another party's file", true, "kept.txt", EntryKind::Folder, true, false,
         "entry"},
        {"folder where a file is meant", true, nullptr, EntryKind::File, false, false, ""},
        {"file where a folder is meant", false, nullptr, EntryKind::Folder, true, false, ""},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string entry = Path("entry");
        if (c.folder) {
            ASSERT_TRUE(harness::MakeFolders(entry));
            if (c.inside != nullptr) {
                ASSERT_TRUE(harness::WriteFileBytes(entry + "\\" + c.inside, "inside"));
            }
        } else {
            ASSERT_TRUE(harness::WriteFileBytes(entry, "an earlier version's shortcut"));
        }
        EmptiedFolder.clear();
        RenamedWhileHeld = false;

        EXPECT_EQ(c.removed, RemoveEntryItself(entry.c_str(), c.meant,
                                               c.withEmptier ? RemoveInside : nullptr));

        EXPECT_EQ(!c.removed, harness::PathExists(entry));
        EXPECT_EQ(c.emptied[0] != '\0' ? Path(c.emptied) : "", EmptiedFolder);
        EXPECT_FALSE(RenamedWhileHeld);
        if (c.inside != nullptr && std::string(c.inside) == "kept.txt") {
            EXPECT_EQ("inside", harness::ReadFileBytes(entry + "\\kept.txt"));
        }
        harness::RemoveTree(entry);
    }
    EXPECT_FALSE(RemoveEntryItself(Path("missing").c_str(), EntryKind::File));
}

struct LeftoverCase {
    const char* name;
    const char* file;     // the bytes of each, null: absent
    const char* written;  // ".vxn"
    const char* old;      // ".vxo"
};

// Unlike a recovery, nothing is put back in place: the three names go, and
// nothing else of the folder.
TEST_F(RemovedEntries, AReplacedFileGoesWithWhatWasLeftBesideIt) {
    const LeftoverCase cases[] = {
        {"the file alone", "link", nullptr, nullptr},
        {"new contents beside the file", "link", "new", nullptr},
        {"old file moved aside alone", nullptr, nullptr, "old"},
        {"new contents and the old file aside", nullptr, "new", "old"},
        {"all three", "link", "new", "old"},
    };
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(harness::WriteFileBytes(Path("Vexlor.txt"), "another file"));
        const struct {
            const char* name;
            const char* bytes;
        } laid[] = {{"Vexlor.lnk", c.file}, {"Vexlor.vxn", c.written}, {"Vexlor.vxo", c.old}};
        for (const auto& entry : laid) {
            if (entry.bytes != nullptr) {
                ASSERT_TRUE(harness::WriteFileBytes(Path(entry.name), entry.bytes));
            }
        }

        RemoveReplacedFileItself(Path("Vexlor.lnk").c_str());

        for (const auto& entry : laid) {
            EXPECT_FALSE(harness::PathExists(Path(entry.name))) << entry.name;
        }
        EXPECT_EQ("another file", harness::ReadFileBytes(Path("Vexlor.txt")));
    }
}

}  // namespace
