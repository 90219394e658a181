#include "support/file_changes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"

namespace {

// A file and the two names beside it that a replacement of its contents uses.
class ReplacedFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::string("C:\\vexlor tests\\replaced file ") +
                  harness::FamilyName(harness::CurrentFamily());
        harness::RemoveTree(folder_);
        ASSERT_TRUE(harness::MakeFolders(folder_));
    }
    void TearDown() override { harness::RemoveTree(folder_); }

    std::string Path(const char* extension) const { return folder_ + "\\wininit" + extension; }
    // The file's bytes, or "-" when it does not exist.
    std::string Bytes(const char* extension) const {
        return harness::PathExists(Path(extension)) ? harness::ReadFileBytes(Path(extension)) : "-";
    }
    void Lay(const char* extension, const char* bytes) const {
        if (bytes != nullptr) {
            ASSERT_TRUE(harness::WriteFileBytes(Path(extension), bytes));
        }
    }

    std::string folder_;
};

// What a run cut off in the middle of a replacement leaves: the file, the new
// contents beside it (".vxn") and the old file moved aside (".vxo"); null: absent.
struct LeftCase {
    const char* name;
    const char* file;
    const char* written;
    const char* old;
    const char* expected;  // the file's bytes after the recovery, "-" for none
};

TEST_F(ReplacedFile, RecoveryLeavesOneWholeFileInPlace) {
    const LeftCase cases[] = {
        {"nothing begun", "old", nullptr, nullptr, "old"},
        // The new contents may be a piece only: the file in place counts.
        {"new contents beside the file", "old", "new", nullptr, "old"},
        {"old file moved aside", nullptr, "new", "old", "new"},
        {"new file in place, old one aside", "new", nullptr, "old", "new"},
        {"old file aside alone", nullptr, nullptr, "old", "old"},
        {"a piece beside no file", nullptr, "pie", nullptr, "-"},
        {"no file at all", nullptr, nullptr, nullptr, "-"},
    };
    for (const LeftCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(".ini", c.file);
        Lay(".vxn", c.written);
        Lay(".vxo", c.old);
        RecoverReplacedFile(Path(".ini").c_str());
        EXPECT_EQ(c.expected, Bytes(".ini"));
        EXPECT_EQ("-", Bytes(".vxn"));
        EXPECT_EQ("-", Bytes(".vxo"));
        harness::RemoveTree(folder_);
        harness::MakeFolders(folder_);
    }
}

TEST_F(ReplacedFile, ReplacementLeavesNothingBeside) {
    const LeftCase cases[] = {
        {"a file", "old", nullptr, nullptr, "new"},
        {"no file yet", nullptr, nullptr, nullptr, "new"},
        {"a piece of an earlier run beside it", "old", "pie", nullptr, "new"},
    };
    for (const LeftCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(".ini", c.file);
        Lay(".vxn", c.written);
        EXPECT_TRUE(ReplaceFileContents(Path(".ini").c_str(), "new", 3));
        EXPECT_EQ(c.expected, Bytes(".ini"));
        EXPECT_EQ("-", Bytes(".vxn"));
        EXPECT_EQ("-", Bytes(".vxo"));
        harness::RemoveTree(folder_);
        harness::MakeFolders(folder_);
    }
}

}  // namespace
