// The clean-up script names the installation and the temp folder as the command
// interpreter reads them, in the OEM code page, when those paths hold characters
// outside ASCII. The WesternLocale cases run in a test program of their own in
// code page 1252, whose OEM code page is 850; the others in 936, where both are
// one and the script holds the program's own bytes.
#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "harness/harness.h"

namespace {

using harness::InCodePage;
using uninstall_test::AnsiText;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

const UINT kWesternCodePage = 1252;
const UINT kWesternOemCodePage = 850;
const UINT kChineseCodePage = 936;
const char kProgramFiles[] = "C:\\Program Files\\";
const char kTestsRoot[] = "C:\\vexlor tests";
const char kProgramDefaults[] = "Software\\Wine\\AppDefaults\\uninstall.exe";
const DWORD kNoticeLimit = 40000;

struct Layout {
    const char* name;
    const char* folder;  // UTF-8, below "C:\Program Files"
    const char* user;    // UTF-8, the user name in the temp folder's path
    // The folder holds a character that the OEM code page cannot show, so the
    // script names it by its short form.
    bool shortForm;
};

const Layout kWesternLayouts[] = {
    {"umlaut and accent", "Vexlör Test", "José", false},
    {"no OEM form", "Vexlor € Test", "José", true},
};

// 936 has no "ö": the Chinese counterpart uses Chinese characters instead.
const Layout kChineseLayouts[] = {
    {"Chinese and accent", "Vexlor 测试", "José", false},
};

bool IsNt() {
    return harness::CurrentFamily() == harness::Family::Nt;
}

std::string ShortPath(const std::string& path) {
    char shortPath[MAX_PATH * 4];
    DWORD length = GetShortPathNameA(path.c_str(), shortPath, sizeof(shortPath));
    EXPECT_TRUE(length > 0 && length < sizeof(shortPath)) << path;
    return shortPath;
}

// An installation of the program in "C:\Program Files\<folder>" with a three-line
// list, and a temp folder "...\<user>\Temp" that the program gets as TMP and TEMP.
class NamedInstallation {
  public:
    NamedInstallation(const Layout& layout, bool startScript)
        : root_(std::string(kTestsRoot) + "\\code page " +
                harness::FamilyName(harness::CurrentFamily())),
          folder_(kProgramFiles + AnsiText(layout.folder)),
          temp_(root_ + "\\" + AnsiText(layout.user) + "\\Temp"),
          defaults_(HKEY_CURRENT_USER, kProgramDefaults) {
        harness::RemoveTree(folder_);
        harness::RemoveTree(root_);
        EXPECT_TRUE(harness::MakeFolders(folder_)) << folder_;
        EXPECT_TRUE(CopyFileA((harness::BuildFolder() + "\\uninstall.exe").c_str(),
                              ProgramPath().c_str(), FALSE))
            << GetLastError();
        harness::SetProgramFamily("uninstall.exe", harness::CurrentFamily());
        harness::WriteFileBytes(folder_ + "\\readme.txt", "r");
        harness::WriteFileBytes(folder_ + "\\Uninstall.lst",
                                "readme.txt\r\nuninstall.exe\r\nUninstall.lst\r\n");
        place_ = std::make_unique<ScriptPlace>(temp_, startScript);
    }
    ~NamedInstallation() {
        place_.reset();
        harness::RemoveTree(folder_);
        harness::RemoveTree(root_);
        RemoveDirectoryA(kTestsRoot);  // only when no other test is left in it
    }

    const std::string& Root() const { return root_; }
    const std::string& Folder() const { return folder_; }
    const std::string& Temp() const { return temp_; }
    std::string ProgramPath() const { return folder_ + "\\uninstall.exe"; }
    const ScriptPlace& Place() const { return *place_; }

    Outcome Run() const { return RunProgram(ProgramPath(), "/s", IDYES, root_); }

  private:
    std::string root_;
    std::string folder_;
    std::string temp_;
    harness::KeyGuard defaults_;
    std::unique_ptr<ScriptPlace> place_;
};

// The paths of the layout in the interpreter's code page, from the UTF-8 names,
// or the short forms that the system gives; taken before the run, which deletes
// the list.
struct ExpectedPaths {
    std::string program;
    std::string list;
    std::string folder;
};

ExpectedPaths PathsInTheScript(const NamedInstallation& installation, const Layout& layout,
                               UINT oemCodePage) {
    const std::string folder = kProgramFiles + InCodePage(oemCodePage, layout.folder);
    if (layout.shortForm) {
        return {ShortPath(installation.ProgramPath()),
                ShortPath(installation.Folder() + "\\Uninstall.lst"),
                ShortPath(installation.Folder())};
    }
    return {folder + "\\uninstall.exe", folder + "\\Uninstall.lst", folder};
}

// The NT family's script lies in a folder of its own in the Windows folder's
// Temp, which the interpreter's start names; the 9x family's in the temp folder.
std::string ScriptInTheScript(const NamedInstallation& installation, const Layout& layout,
                              UINT oemCodePage) {
    if (IsNt()) {
        return installation.Place().ScriptPath();
    }
    return installation.Root() + "\\" + InCodePage(oemCodePage, layout.user) +
           "\\Temp\\Uninstall_Vxa.Bat";
}

void ExpectScriptBytes(const Layout* layouts, size_t count, UINT oemCodePage) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(layouts[i].name);
        NamedInstallation installation(layouts[i], false);
        const ExpectedPaths paths = PathsInTheScript(installation, layouts[i], oemCodePage);
        Outcome outcome = installation.Run();
        EXPECT_TRUE(outcome.ended);
        EXPECT_TRUE(outcome.boxes.empty());
        std::string expected = uninstall_test::ExpectedScript(
            paths.program, paths.list, paths.folder,
            ScriptInTheScript(installation, layouts[i], oemCodePage));
        std::string script = harness::ReadFileBytes(installation.Place().ScriptPath());
        EXPECT_EQ(expected, script) << harness::Hex(expected) << "\n" << harness::Hex(script);
    }
}

void ExpectNothingLeft(const Layout* layouts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(layouts[i].name);
        NamedInstallation installation(layouts[i], true);
        Outcome outcome = installation.Run();
        EXPECT_TRUE(outcome.ended);
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_TRUE(uninstall_test::WaitForScript(installation.Place()));
        EXPECT_FALSE(harness::PathExists(installation.ProgramPath()));
        EXPECT_FALSE(harness::PathExists(installation.Folder()));
        EXPECT_FALSE(harness::PathExists(installation.Place().ScriptPath()));
        EXPECT_TRUE(harness::PathExists(installation.Temp()));
    }
}

// A program file that stays in use survives the script's five tries; the copy
// that the script then starts names the file by the path it runs from.
void ExpectNoticeForHeldProgram(const Layout* layouts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(layouts[i].name);
        NamedInstallation installation(layouts[i], true);
        HANDLE held = CreateFileA(installation.ProgramPath().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        Outcome outcome = installation.Run();
        EXPECT_TRUE(outcome.ended);
        EXPECT_TRUE(outcome.boxes.empty());

        const std::string caption = AnsiText("卸载 Vexlor");
        HWND notice = nullptr;
        harness::WaitUntil(
            [&] { return (notice = FindWindowA("#32770", caption.c_str())) != nullptr; },
            kNoticeLimit);
        ASSERT_NE(nullptr, notice) << "no notice";
        EXPECT_EQ(AnsiText("卸载已完成\n你应该手动删除 ") + installation.ProgramPath(),
                  harness::MessageBoxText(notice));
        harness::Answer(notice, IDOK);
        EXPECT_TRUE(uninstall_test::WaitForScript(installation.Place()));
        EXPECT_TRUE(harness::PathExists(installation.ProgramPath()));
        EXPECT_FALSE(harness::PathExists(installation.Folder() + "\\readme.txt"));
        CloseHandle(held);
    }
}

// Each suite runs only in its code page, which the wine command that starts
// the test program chooses.
class CodePageTest : public ::testing::Test {
  protected:
    void Require(UINT codePage) {
        if (GetACP() != codePage) {
            GTEST_SKIP() << "needs code page " << codePage << ", not " << GetACP();
        }
    }
};

// Wine's "start" takes the quoted program path for a window title and never
// returns, so the script runs on the NT family only; its 9x bytes are checked.
bool ScriptRuns() {
    return IsNt();
}

const char kScriptDoesNotRun[] = "the script's 9x form does not run under Wine";

class WesternLocaleTest : public CodePageTest {
  protected:
    void SetUp() override { Require(kWesternCodePage); }
};

class UninstallCodePageTest : public CodePageTest {
  protected:
    void SetUp() override { Require(kChineseCodePage); }
};

TEST_F(WesternLocaleTest, ScriptIsInTheOemCodePage) {
    ASSERT_EQ(kWesternOemCodePage, GetOEMCP());
    ExpectScriptBytes(kWesternLayouts, std::size(kWesternLayouts), kWesternOemCodePage);
}

TEST_F(WesternLocaleTest, UninstallLeavesNothingBehind) {
    if (!ScriptRuns()) {
        GTEST_SKIP() << kScriptDoesNotRun;
    }
    ExpectNothingLeft(kWesternLayouts, std::size(kWesternLayouts));
}

TEST_F(WesternLocaleTest, HeldProgramFileGetsTheNotice) {
    if (!ScriptRuns()) {
        GTEST_SKIP() << kScriptDoesNotRun;
    }
    ExpectNoticeForHeldProgram(kWesternLayouts, std::size(kWesternLayouts));
}

// The bytes are the program's own ANSI bytes, as before the script learnt the
// OEM code page.
TEST_F(UninstallCodePageTest, ChineseScriptKeepsTheAnsiBytes) {
    ExpectScriptBytes(kChineseLayouts, std::size(kChineseLayouts), kChineseCodePage);
}

TEST_F(UninstallCodePageTest, ChineseUninstallLeavesNothingBehind) {
    if (!ScriptRuns()) {
        GTEST_SKIP() << kScriptDoesNotRun;
    }
    ExpectNothingLeft(kChineseLayouts, std::size(kChineseLayouts));
}

TEST_F(UninstallCodePageTest, ChineseHeldProgramFileGetsTheNotice) {
    if (!ScriptRuns()) {
        GTEST_SKIP() << kScriptDoesNotRun;
    }
    ExpectNoticeForHeldProgram(kChineseLayouts, std::size(kChineseLayouts));
}

}  // namespace
