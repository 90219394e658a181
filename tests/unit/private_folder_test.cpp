#include "support/private_folder.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

#include "harness/harness.h"
#include "support/text.h"

namespace {

std::string Bytes(const void* bytes, size_t size) {
    return std::string(static_cast<const char*>(bytes), size);
}

// Full control for Administrators and SYSTEM alone, inherited by files and
// folders made inside, and nothing inherited from the folder above.
TEST(PrivateFolderTest, SecurityGrantsAdministratorsAndSystemAlone) {
    if (harness::CurrentFamily() != harness::Family::Nt) {
        GTEST_SKIP() << "the 9x family has no security descriptors to read one from";
    }
    PSECURITY_DESCRIPTOR expected = nullptr;
    ULONG size = 0;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
        "D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", SDDL_REVISION_1, &expected, &size))
        << GetLastError();
    EXPECT_EQ(harness::Hex(Bytes(expected, size)),
              harness::Hex(Bytes(&kPrivateFolderSecurity, sizeof(kPrivateFolderSecurity))));
    LocalFree(expected);
}

class PrivateFolderPlace : public ::testing::Test {
  protected:
    void SetUp() override {
        parent_ = std::string("C:\\vexlor tests\\private folder ") +
                  harness::FamilyName(harness::CurrentFamily()) + "\\";
        harness::RemoveTree(parent_);
        ASSERT_TRUE(harness::MakeFolders(parent_));
    }
    void TearDown() override { harness::RemoveTree(parent_); }

    // The name the program tries at that attempt: the prefix, this process's
    // number in hexadecimal and the attempt.
    std::string Name(int attempt) const {
        char name[64];
        snprintf(name, sizeof(name), "run %lx-%d", GetCurrentProcessId(), attempt);
        return parent_ + name;
    }

    std::string parent_;
};

// A name that exists is never taken, whoever made it: the next one is tried.
TEST_F(PrivateFolderPlace, TakesOnlyAFolderItCreates) {
    ASSERT_TRUE(CreateDirectoryA(Name(0).c_str(), nullptr));
    ASSERT_TRUE(harness::WriteFileBytes(Name(1), "a file of that name"));
    char path[kPathSize];
    ASSERT_TRUE(MakePrivateFolder(parent_.c_str(), "run ", path, sizeof(path)));
    EXPECT_EQ(Name(2), path);
    EXPECT_EQ("", harness::SnapshotTree(path));
    EXPECT_EQ("", harness::SnapshotTree(Name(0)));
    EXPECT_EQ("a file of that name", harness::ReadFileBytes(Name(1)));
}

// Every name taken, or no parent: no folder, and no name to write into.
TEST_F(PrivateFolderPlace, NoFolderWhenNoNameIsFree) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        ASSERT_TRUE(CreateDirectoryA(Name(attempt).c_str(), nullptr));
    }
    char path[kPathSize];
    EXPECT_FALSE(MakePrivateFolder(parent_.c_str(), "run ", path, sizeof(path)));
    EXPECT_STREQ("", path);
    const std::string missing = parent_ + "missing\\";
    EXPECT_FALSE(MakePrivateFolder(missing.c_str(), "run ", path, sizeof(path)));
    EXPECT_STREQ("", path);
}

}  // namespace
