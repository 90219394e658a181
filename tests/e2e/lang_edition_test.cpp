// The English edition and translated message formats, end to end: the program
// started in an installation folder with a language file or library beside it.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "resources/resource_ids.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using harness::Installation;
using harness::Program;

const DWORD kRunLimit = 20000;
const char kDialogClass[] = "#32770";

std::string InstallationName(const char* what) {
    return std::string("lang ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

// A file of the English edition as the build leaves it.
std::string EditionFile(const char* folder, const char* name) {
    return harness::ReadFileBytes(harness::BuildFolder() + "\\" + folder + "\\" + name);
}

struct ShownBox {
    std::string caption;
    std::string text;
};

// Runs the program, reads the one message box it shows, answers it with OK and
// waits for the program to end.
ShownBox RunToMessageBox(const Installation& installation, const char* arguments) {
    ShownBox shown;
    Program program(installation.ProgramPath(), arguments, installation.Folder());
    HWND box = harness::WaitForWindow(program.Id(), kDialogClass, kRunLimit);
    EXPECT_NE(nullptr, box) << "no message box";
    if (box == nullptr) {
        return shown;
    }
    shown.caption = harness::Text(box);
    shown.text = harness::MessageBoxText(box);
    harness::Answer(box, IDOK);
    std::optional<DWORD> exitCode = program.WaitForExit(kRunLimit);
    EXPECT_TRUE(exitCode.has_value()) << "the program did not end";
    return shown;
}

std::string EnglishNotice(const std::string& programPath) {
    return "Uninstall complete\nYou should delete\n" + programPath + "\nby hand.";
}

TEST(EnglishEditionTest, RemovalNoticeInEnglish) {
    struct Case {
        const char* name;
        const char* languageFile;  // folder of the built file, or null
        const char* library;       // folder of the built library, or null
        const char* caption;       // UTF-8
    };
    const Case cases[] = {
        {"language file", "english", nullptr, "Uninstall Vexlor"},
        {"language library", nullptr, "english", "Uninstall Vexlor"},
        {"library without the caption", nullptr, "english-rtl", "卸载 Vexlor"},
        {"file and library", "english", "english", "Uninstall Vexlor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("notice"));
        if (c.languageFile != nullptr) {
            ASSERT_TRUE(installation.WriteFile("uninstall.lng",
                                               EditionFile(c.languageFile, "uninstall.lng")));
        }
        if (c.library != nullptr) {
            ASSERT_TRUE(installation.WriteFile("vxalng.dll", EditionFile(c.library, "vxalng.dll")));
        }
        ShownBox box = RunToMessageBox(installation, "/warning");
        EXPECT_EQ(harness::Gbk(c.caption), box.caption);
        EXPECT_EQ(EnglishNotice(installation.ProgramPath()), box.text) << harness::Hex(box.text);
    }
}

TEST(EnglishEditionTest, RtlVariantLaysTheSetupDialogOutRightToLeft) {
    harness::HelpEngine help;
    Installation installation(InstallationName("rtl"));
    ASSERT_TRUE(installation.WriteFile("vxalng.dll", EditionFile("english-rtl", "vxalng.dll")));
    Program program(installation.ProgramPath(), "/setup", installation.Folder());
    HWND dialog = harness::WaitForWindow(program.Id(), kDialogClass, kRunLimit);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Vexlor Setup", harness::Text(dialog));
    EXPECT_NE(0, GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    harness::PressKey(dialog, VK_ESCAPE);
    EXPECT_TRUE(program.WaitForExit(kRunLimit).has_value());
}

// The planted language library carries the English library's resources and a DllMain that
// leaves "vxalng.loaded" beside it. On the NT family the program reads the library as data:
// its texts and dialogs serve as before, and none of its code runs. The 9x family
// still loads it as code, as it always did (its USER takes resources from nothing else, and
// it has no rights to guard), so the mark is expected there. NT 4.0 to XP read it with
// other flags than Vista and later: XP stands for them.
TEST(LanguageLibraryTest, ServesItsResourcesWithoutRunningItsCode) {
    struct Case {
        const char* name;
        const char* arguments;
        std::function<void(const Program&, const Installation&)> look;
    };
    const Case cases[] = {
        {"a message", "/warning",
         [](const Program& program, const Installation& installation) {
             HWND box = harness::WaitForWindow(program.Id(), kDialogClass, kRunLimit);
             ASSERT_NE(nullptr, box);
             EXPECT_EQ("Uninstall Vexlor", harness::Text(box));
             EXPECT_EQ(EnglishNotice(installation.ProgramPath()), harness::MessageBoxText(box));
             harness::Answer(box, IDOK);
         }},
        {"the setup dialog", "/setup",
         [](const Program& program, const Installation&) {
             HWND dialog = harness::WaitForWindow(program.Id(), kDialogClass, kRunLimit);
             ASSERT_NE(nullptr, dialog);
             EXPECT_EQ("Vexlor Setup", harness::Text(dialog));
             harness::PressKey(dialog, VK_ESCAPE);
         }},
    };
    const bool codeRuns = harness::CurrentFamily() == harness::Family::Win9x;
    // Wine's names of the systems the program sees; null: the family's own.
    const std::vector<const char*> systems =
        codeRuns ? std::vector<const char*>{nullptr} : std::vector<const char*>{nullptr, "winxp"};
    for (const char* system : systems) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " +
                         (system != nullptr ? system : "this system"));
            harness::HelpEngine help;
            Installation installation(InstallationName("planted library"));
            if (system != nullptr) {
                harness::SetProgramVersion("uninstall.exe", system);
            }
            ASSERT_TRUE(installation.WriteFile(
                "vxalng.dll", harness::ReadFileBytes(harness::FixtureFolder() +
                                                     "\\planted-language\\vxalng.dll")));
            Program program(installation.ProgramPath(), c.arguments, installation.Folder());
            c.look(program, installation);
            EXPECT_TRUE(program.WaitForExit(kRunLimit).has_value()) << "the program did not end";
            EXPECT_EQ(codeRuns, installation.Exists("vxalng.loaded"));
        }
    }
}

// A language library without the setup dialog: the setup cannot be shown and counts as
// cancelled. No completion dialog (nor any other window) waits, and nothing is written.
TEST(EnglishEditionTest, LibraryWithoutTheSetupDialogCountsAsCancelled) {
    const char kSettings[] = "Software\\Vexlor";
    const char kUninstallKey[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vexlor archiver";
    harness::KeyGuard settings(HKEY_CURRENT_USER, kSettings);
    harness::KeyGuard uninstallEntry(HKEY_LOCAL_MACHINE, kUninstallKey);
    harness::DeleteKeyTree(HKEY_CURRENT_USER, kSettings);
    harness::DeleteKeyTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    Installation installation(InstallationName("no setup dialog"));
    ASSERT_TRUE(
        installation.WriteFile("vxalng.dll", EditionFile("english-no-setup", "vxalng.dll")));
    Program program(installation.ProgramPath(), "/setup", installation.Folder());
    std::optional<DWORD> exitCode = program.WaitForExit(kRunLimit);
    ASSERT_TRUE(exitCode.has_value())
        << "a window waits: "
        << harness::Text(harness::WaitForWindow(program.Id(), kDialogClass, 0));
    EXPECT_EQ(0u, *exitCode);
    EXPECT_EQ("", harness::DumpKey(HKEY_CURRENT_USER, kSettings));
    EXPECT_EQ("", harness::DumpKey(HKEY_LOCAL_MACHINE, kUninstallKey));
}

// Translations of the two messages that take an argument; "<>" stands for the argument.
struct FormatCase {
    const char* name;
    std::string translation;
    std::string expected;
};

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

std::string Fill(std::string text, const std::string& argument) {
    size_t at = text.find("<>");
    return at == std::string::npos ? text : text.replace(at, 2, argument);
}

const std::string kWan = harness::Gbk("完");

std::vector<FormatCase> FormatCases(int longCharacters) {
    return {
        {"one %s", "Delete %s now", "Delete <> now"},
        {"none", "Delete the program by hand", "Delete the program by hand"},
        {"two %s", "%s and %s", "<> and %s"},
        {"%n", "%n%s", "%n<>"},
        {"%p", "%p %s", "%p <>"},
        {"%x", "%x%s%x", "%x<>%x"},
        {"%999999s", "%999999s %s", "%999999s <>"},
        {"lone % at the end", "%s 100%", "<> 100%"},
        {"100%%", "100%% %s", "100% <>"},
        {"long Chinese text", "A" + Repeat(kWan, 300) + "%s", "A" + Repeat(kWan, longCharacters)},
    };
}

TEST(TranslatedFormatTest, RemovalNotice) {
    // The notice's 512 bytes hold message 5105, a line feed and 499 bytes of 5106.
    for (const FormatCase& c : FormatCases(249)) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("format notice"));
        ASSERT_TRUE(installation.WriteFile(
            "uninstall.lng", "***messages***\r\n3b590d53=\"" + c.translation + "\"\r\n"));
        ShownBox box = RunToMessageBox(installation, "/warning");
        std::string expected =
            harness::Gbk("卸载已完成") + "\n" + Fill(c.expected, installation.ProgramPath());
        EXPECT_EQ(expected, box.text) << harness::Hex(box.text);
    }
}

TEST(TranslatedFormatTest, MissingListMessage) {
    // Message 5108 is formatted into 200 bytes.
    for (const FormatCase& c : FormatCases(99)) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("format list"));
        ASSERT_TRUE(installation.WriteFile(
            "uninstall.lng", "***messages***\r\nc2989d97=\"" + c.translation + "\"\r\n"));
        ShownBox box = RunToMessageBox(installation, "/s");
        EXPECT_EQ(harness::Gbk("卸载 Vexlor"), box.caption);
        EXPECT_EQ(Fill(c.expected, "Uninstall.lst"), box.text) << harness::Hex(box.text);
    }
}

}  // namespace
