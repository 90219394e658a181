// The entry by which the system's list of programs shows Vexlor: written by a
// real setup from an installation folder, and gone after the uninstall.
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "setup/setup_options.h"

namespace {

using harness::Installation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

const char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver";

// Everything a setup with every choice off writes.
const std::pair<HKEY, const char*> kWrittenKeys[] = {
    {HKEY_LOCAL_MACHINE, kUninstallKey},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vexlor.exe"},
    {HKEY_CLASSES_ROOT, "Vexlor"},
    {HKEY_CLASSES_ROOT, "Vexlor.ZIP"},
    {HKEY_CLASSES_ROOT, "Vexlor.REV"},
    {HKEY_CLASSES_ROOT, ".rev"},
    {HKEY_CLASSES_ROOT, "Applications\\Vexlor.exe"},
    {HKEY_CURRENT_USER, "Software\\Vexlor"},
    {HKEY_LOCAL_MACHINE, "Software\\Vexlor"},
};

std::string Text(const std::string& text) {
    return "REG_SZ: " + harness::Hex(text + '\0');
}

std::string Number(DWORD number) {
    return "REG_DWORD: " + harness::Hex(std::string(reinterpret_cast<const char*>(&number), 4));
}

// The key's dump: its values by name, in the case-insensitive order of the dump.
std::string Entry(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string dump = "[]\n";
    for (const auto& value : values) {
        if (!value.second.empty()) {
            dump += "\"" + value.first + "\" = " + value.second + "\n";
        }
    }
    return dump;
}

// The installation's files: 3,000 and 2,049 bytes inside it, 5 KB when rounded
// up. The list also names a folder, a missing file, a wildcard and files outside
// the installation folder, none of which counts.
void LayOut(const Installation& installation, bool versioned) {
    std::string stub = harness::FixtureFolder() + (versioned ? "\\versioned" : "") + "\\Vexlor.exe";
    ASSERT_TRUE(CopyFileA(stub.c_str(), installation.PathOf("Vexlor.exe").c_str(), FALSE)) << stub;
    ASSERT_TRUE(installation.WriteFile("a.dat", std::string(3000, 'a')));
    ASSERT_TRUE(installation.MakeFolder("docs"));
    ASSERT_TRUE(installation.WriteFile("docs\\b.dat", std::string(2049, 'b')));
    ASSERT_TRUE(
        harness::WriteFileBytes(installation.Root() + "\\outside.dat", std::string(100000, 'o')));
    ASSERT_TRUE(
        installation.WriteList({"a.dat", "docs\\b.dat", "docs", "missing.dat", "*.dat",
                                "..\\..\\outside.dat", installation.Root() + "\\outside.dat"}));
}

// Saves the keys that the setup writes and starts each run without them, with
// every choice off, so that the setup writes nothing else.
class UninstallEntryTest : public testing::Test {
  protected:
    UninstallEntryTest() {
        for (const auto& key : kWrittenKeys) {
            guards_.push_back(std::make_unique<harness::KeyGuard>(key.first, key.second));
        }
        // Where 64-bit Explorer reads it, whatever the bitness of this program.
        harness::RegistryViewScope view(KEY_WOW64_64KEY);
        guards_.push_back(std::make_unique<harness::KeyGuard>(HKEY_LOCAL_MACHINE,
                                                              "Software\\RegisteredApplications"));
    }

    void StartClean() {
        for (const auto& key : kWrittenKeys) {
            harness::DeleteKeyTree(key.first, key.second);
        }
        SetupOptions options = {};
        SaveSetupOptions(options);
    }

  private:
    std::vector<std::unique_ptr<harness::KeyGuard>> guards_;
};

TEST_F(UninstallEntryTest, WrittenFromVexlorsFilesAndRemovedWithTheUninstall) {
    struct Case {
        const char* name;
        bool versioned;
        std::string version;
        std::string publisher;
    };
    const Case cases[] = {
        {"with a version resource", true, harness::Gbk("5.20 简体中文版"),
         harness::Gbk("Vexlor 软件")},
        {"without a version resource", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartClean();
        Installation installation(std::string("uninstall entry ") + (c.versioned ? "v " : "") +
                                  harness::FamilyName(harness::CurrentFamily()));
        ScriptPlace place(installation, harness::CurrentFamily() == harness::Family::Nt);
        LayOut(installation, c.versioned);

        Outcome setup = RunProgram(installation, "/setup /s", IDYES, installation.Folder());
        ASSERT_TRUE(setup.ended);
        EXPECT_EQ(0u, setup.exitCode);
        const std::string vexlor = installation.PathOf("Vexlor.exe");
        EXPECT_EQ(Entry({
                      {"DisplayIcon", Text(vexlor + ",0")},
                      {"DisplayName", Text(harness::Gbk("Vexlor 压缩文件管理器"))},
                      {"DisplayVersion", c.version.empty() ? "" : Text(c.version)},
                      {"EstimatedSize", Number(5)},
                      {"InstallLocation", Text(installation.Folder())},
                      {"NoModify", Number(1)},
                      {"NoRepair", Number(1)},
                      {"Publisher", c.publisher.empty() ? "" : Text(c.publisher)},
                      {"QuietUninstallString", Text("\"" + installation.ProgramPath() + "\" /s")},
                      {"UninstallString", Text("\"" + installation.ProgramPath() + "\"")},
                  }),
                  harness::DumpKey(HKEY_LOCAL_MACHINE, kUninstallKey));

        Outcome uninstall = RunProgram(installation, "/s");
        EXPECT_TRUE(uninstall.ended);
        EXPECT_EQ(0u, uninstall.exitCode);
        EXPECT_EQ("", harness::DumpKey(HKEY_LOCAL_MACHINE, kUninstallKey));
        if (harness::CurrentFamily() == harness::Family::Nt) {
            EXPECT_TRUE(uninstall_test::WaitForScript(place));
        }
    }
}

// Without a list of installed files the size is unknown, and left out.
TEST_F(UninstallEntryTest, NoSizeWithoutTheList) {
    StartClean();
    Installation installation(std::string("uninstall entry no list ") +
                              harness::FamilyName(harness::CurrentFamily()));
    installation.WriteStubVexlor();
    Outcome setup = RunProgram(installation, "/setup /s", IDYES, installation.Folder());
    ASSERT_TRUE(setup.ended);
    std::string dump = harness::DumpKey(HKEY_LOCAL_MACHINE, kUninstallKey);
    EXPECT_NE(std::string::npos, dump.find("\"UninstallString\"")) << dump;
    EXPECT_EQ(std::string::npos, dump.find("\"EstimatedSize\"")) << dump;
}

}  // namespace
