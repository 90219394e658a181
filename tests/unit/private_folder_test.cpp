#include "support/private_folder.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "support/text.h"

namespace {

std::string Bytes(const void* bytes, size_t size) {
    return std::string(static_cast<const char*>(bytes), size);
}

// Owned by Administrators, never by the account that made it (which may also
// run the user's unelevated programs); full control for Administrators and
// SYSTEM alone, inherited by files and folders made inside, and nothing
// inherited from the folder above.
TEST(PrivateFolderTest, SecurityGrantsAdministratorsAndSystemAlone) {
    if (harness::CurrentFamily() != harness::Family::Nt) {
        GTEST_SKIP() << "the 9x family has no security descriptors to read one from";
    }
    PSECURITY_DESCRIPTOR expected = nullptr;
    ULONG size = 0;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
        "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", SDDL_REVISION_1, &expected, &size))
        << GetLastError();
    EXPECT_EQ(harness::Hex(Bytes(expected, size)),
              harness::Hex(Bytes(&kPrivateFolderSecurity, sizeof(kPrivateFolderSecurity))));
    LocalFree(expected);
}

// Each source that the program may take its names from gives bytes, and not the
// same ones twice.
TEST(PrivateFolderTest, SystemRandomSourcesAnswer) {
    const struct {
        const char* name;
        RandomSource fill;
    } sources[] = {
        {"RtlGenRandom", FillFromRtlGenRandom},
        {"CryptoAPI", FillFromCryptoApi},
        {"the first the system has", FillSystemRandomBytes},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        BYTE first[8] = {};
        BYTE second[8] = {};
        ASSERT_TRUE(source.fill(first, sizeof(first)));
        ASSERT_TRUE(source.fill(second, sizeof(second)));
        EXPECT_NE(harness::Hex(Bytes(first, sizeof(first))),
                  harness::Hex(Bytes(second, sizeof(second))));
    }
}

// A source that gives the draws of the test in turn, each byte of a draw
// alike, so that a name holds its draw's two hexadecimal digits eight times;
// none once they are spent.
std::vector<BYTE> Draws;
size_t NextDraw = 0;

bool ScriptedRandom(BYTE* bytes, int size) {
    if (NextDraw >= Draws.size()) {
        return false;
    }
    memset(bytes, Draws[NextDraw++], size);
    return true;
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

    void Draw(const std::vector<BYTE>& draws) {
        Draws = draws;
        NextDraw = 0;
    }

    std::string parent_;
};

// A name that exists is never taken, whoever made it: a new one is drawn.
TEST_F(PrivateFolderPlace, TakesOnlyAFolderItCreates) {
    ASSERT_TRUE(CreateDirectoryA((parent_ + "run 1111111111111111").c_str(), nullptr));
    ASSERT_TRUE(harness::WriteFileBytes(parent_ + "run 2222222222222222", "a file of that name"));
    Draw({0x11, 0x22, 0x33});
    char path[kPathSize];
    ASSERT_TRUE(MakePrivateFolder(parent_.c_str(), "run ", path, sizeof(path), ScriptedRandom));
    EXPECT_EQ(parent_ + "run 3333333333333333", path);
    EXPECT_EQ("", harness::SnapshotTree(path));
    EXPECT_EQ("", harness::SnapshotTree(parent_ + "run 1111111111111111"));
    EXPECT_EQ("a file of that name", harness::ReadFileBytes(parent_ + "run 2222222222222222"));
}

// No folder, and no name to write into: when every name drawn is taken, when the
// random source does not answer (a name from anything else could be known in
// advance), and when there is no parent.
TEST_F(PrivateFolderPlace, NoFolderWithoutAFreeRandomName) {
    const struct {
        const char* name;
        std::vector<BYTE> draws;
        const char* parent;  // below the test's folder
    } cases[] = {
        {"every name taken", std::vector<BYTE>(100, 0x11), ""},
        {"no random source", {}, ""},
        {"no parent", {0x22}, "missing\\"},
    };
    ASSERT_TRUE(CreateDirectoryA((parent_ + "run 1111111111111111").c_str(), nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.draws);
        const std::string parent = parent_ + c.parent;
        char path[kPathSize] = "not cleared";
        EXPECT_FALSE(MakePrivateFolder(parent.c_str(), "run ", path, sizeof(path), ScriptedRandom));
        EXPECT_STREQ("", path);
        EXPECT_EQ("run 1111111111111111\\\n",
                  harness::SnapshotTree(parent_.substr(0, parent_.size() - 1)));
    }
}

bool IsLowercaseHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// From the system's source: sixteen hexadecimal digits after the prefix, and a
// new name each time.
TEST_F(PrivateFolderPlace, NamesAreDrawnFromTheSystem) {
    std::vector<std::string> names;
    for (int folder = 0; folder < 2; ++folder) {
        char path[kPathSize];
        ASSERT_TRUE(MakePrivateFolder(parent_.c_str(), "run ", path, sizeof(path)));
        const std::string name = path;
        ASSERT_EQ(parent_.size() + 4 + 16, name.size()) << name;
        EXPECT_EQ(parent_ + "run ", name.substr(0, parent_.size() + 4));
        EXPECT_TRUE(IsLowercaseHex(name.substr(parent_.size() + 4))) << name;
        EXPECT_EQ("", harness::SnapshotTree(name));
        names.push_back(name);
    }
    EXPECT_NE(names[0], names[1]);
}

}  // namespace
