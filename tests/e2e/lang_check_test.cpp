// The translator's check as a translator runs it: the English language file
// passes, and a small broken file has each of its faults named on its line.
#include <gtest/gtest.h>

#include "harness/harness.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const DWORD kToolLimit = 30000;

struct CheckRun {
    std::optional<DWORD> exitCode;
    std::vector<std::string> lines;  // what it printed, without line ends
};

// Runs a translator's tool with the arguments, its output going into a file of the folder.
CheckRun RunTool(const std::string& folder, const char* tool, const std::string& arguments) {
    CheckRun run;
    std::string reportPath = folder + "\\report.txt";
    SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
    HANDLE report = CreateFileA(reportPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (report == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot create " << reportPath;
        return run;
    }
    std::string command =
        "\"" + harness::BuildFolder() + "\\tools\\lang_template\\" + tool + ".exe\" " + arguments;
    std::vector<char> commandLine(command.begin(), command.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = report;
    startup.hStdError = report;
    PROCESS_INFORMATION process = {};
    bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  folder.c_str(), &startup, &process);
    CloseHandle(report);
    if (!started) {
        ADD_FAILURE() << "cannot start " << command << ", error " << GetLastError();
        return run;
    }
    CloseHandle(process.hThread);
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, kToolLimit) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &code)) {
        run.exitCode = code;
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    std::istringstream output(harness::ReadFileBytes(reportPath));
    for (std::string line; std::getline(output, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        run.lines.push_back(line);
    }
    return run;
}

// Runs the check on the file; options go before the file.
CheckRun RunCheck(const std::string& folder, const std::string& languageFile,
                  const std::string& options = "") {
    return RunTool(folder, "lang_check", options + " \"" + languageFile + "\"");
}

std::string Folder() {
    return std::string("C:\\vexlor tests\\lang check ") +
           harness::FamilyName(harness::CurrentFamily());
}

class LanguageCheckTest : public testing::Test {
  protected:
    void SetUp() override {
        // The desktop's process starts with the first window of the session. Started by the
        // check, it would inherit the report as its output and hold the file to the end.
        GetDesktopWindow();
        harness::RemoveTree(Folder());
        ASSERT_TRUE(harness::MakeFolders(Folder()));
    }
    void TearDown() override { harness::RemoveTree(Folder()); }
};

std::string Printed(const CheckRun& run) {
    std::string printed;
    for (const std::string& line : run.lines) {
        printed += line + "\n";
    }
    return printed;
}

void ExpectEnglishFilePasses(const std::string& options) {
    std::string english = harness::BuildFolder() + "\\english\\uninstall.lng";
    CheckRun run = RunCheck(Folder(), english, options);
    EXPECT_EQ(english + ": no faults found\n", Printed(run));
    EXPECT_EQ(std::optional<DWORD>(0), run.exitCode);
}

TEST_F(LanguageCheckTest, EnglishFilePasses) {
    ExpectEnglishFilePasses("");
}

// Every text of the English edition, and every Chinese original (a template translates each
// text into itself), fits its control at each scale the check measures, 96 to 192 dpi.
TEST_F(LanguageCheckTest, ChineseTextsFitAtEveryScale) {
    std::string file = Folder() + "\\template.lng";
    CheckRun made = RunTool(Folder(), "lang_template", "\"" + file + "\"");
    ASSERT_EQ(std::optional<DWORD>(0), made.exitCode) << Printed(made);
    CheckRun run = RunCheck(Folder(), file);
    EXPECT_EQ(file + ": no faults found\n", Printed(run));
    EXPECT_EQ(std::optional<DWORD>(0), run.exitCode);
}

// The check of a file for a Western system, run as such a system: the English file is
// checked as on a Chinese one, its dialogs measured in this system's fonts.
using WesternLocaleLanguageCheckTest = LanguageCheckTest;

TEST_F(WesternLocaleLanguageCheckTest, EnglishFilePasses) {
    ExpectEnglishFilePasses("--code-page 1252");
}

TEST_F(WesternLocaleLanguageCheckTest, BytesThatCodePage1252LacksAreNamed) {
    std::string file = Folder() + "\\uninstall.lng";
    ASSERT_TRUE(harness::WriteFileBytes(file,
                                        "Deutsch\r\n***messages***\r\n"
                                        "9432898b=\"Fertig f\xfcr gro\xdf"
                                        "e Dateien\"\r\n"
                                        "f4b389ca=\"\x81\x8d\x8f\x90\x9d\"\r\n"));
    CheckRun run = RunCheck(Folder(), file, "--code-page 1252");
    EXPECT_EQ(std::optional<DWORD>(1), run.exitCode);
    std::string printed = Printed(run);
    int column = 11;
    for (const char* byte : {"0x81", "0x8D", "0x8F", "0x90", "0x9D"}) {
        std::string expected = file + ":4: the byte " + byte + " at column " +
                               std::to_string(column++) +
                               " is no character of code page 1252: save the file in code page "
                               "1252\n";
        EXPECT_NE(std::string::npos, printed.find(expected)) << expected << printed;
    }
    EXPECT_EQ(std::string::npos, printed.find(file + ":3:")) << printed;
}

// Run as a system of another code page, the check would measure the dialogs wrongly.
TEST_F(LanguageCheckTest, RefusesToRunAsASystemOfAnotherCodePage) {
    std::string english = harness::BuildFolder() + "\\english\\uninstall.lng";
    CheckRun run = RunCheck(Folder(), english, "--code-page 1252");
    EXPECT_EQ(std::optional<DWORD>(2), run.exitCode) << Printed(run);
}

TEST_F(LanguageCheckTest, BrokenFileHasEachFaultNamed) {
    struct Fault {
        int line;  // 0: about the file as a whole
        const char* fileLine;
        const char* report;  // the start of what the check says
    };
    const Fault faults[] = {
        {0, "Broken language file", nullptr},
        {0, "***messages***", nullptr},
        {3, "3b590d53=\"Delete by hand.\"",
         "the translation of message 5106 must hold \"%s\", where the path goes, exactly once; "
         "it holds it 0 times"},
        {4, "9432898b \"Uninstall complete\"",
         "neither an entry nor a comment: an entry is a key, \"=\" and its text in double "
         "quotes; a comment begins with \";\""},
        {5, "e08794f9=\"Cancel\\q\"",
         "\"\\q\" at column 17 is no escape of the language file: write \"\\\\\" for a backslash"},
        // Half as wide, the dialog's longest item no longer fits its check box.
        {0, "e70335f9=\"50*100\"", nullptr},
        {7, "87417216=\"Extract each archive to a separate folder\"",
         "CONTEXTITEMS control 104: the text needs "},
        {8, "deadbeef=\"Spare\"", "the key deadbeef matches no text of the program"},
        {9, "50a17ae8=\"Rtl\"",
         "the direction entry must be \"LTR\" or \"RTL\", in capitals: the program lays \"Rtl\" "
         "out left to right"},
        {10, "cf350c36=\"Uninstall Vexlor", "the text has no closing double quote"},
        {0, "", "no translation of message 5101: \""},
    };
    std::string bytes;
    for (const Fault& fault : faults) {
        if (fault.fileLine[0] != '\0') {
            bytes += std::string(fault.fileLine) + "\r\n";
        }
    }
    std::string file = Folder() + "\\uninstall.lng";
    ASSERT_TRUE(harness::WriteFileBytes(file, bytes));
    CheckRun run = RunCheck(Folder(), file);
    EXPECT_EQ(std::optional<DWORD>(1), run.exitCode);

    std::string printed = Printed(run);
    for (const Fault& fault : faults) {
        if (fault.report == nullptr) {
            continue;
        }
        std::string expected = file + ":" +
                               (fault.line > 0 ? std::to_string(fault.line) + ":" : "") + " " +
                               fault.report;
        bool found = false;
        for (const std::string& line : run.lines) {
            found = found || line.compare(0, expected.size(), expected) == 0;
        }
        EXPECT_TRUE(found) << "not reported: " << expected << "\nreport:\n" << printed;
    }
    ASSERT_FALSE(run.lines.empty());
    EXPECT_NE(std::string::npos, run.lines.back().find(" faults found")) << printed;
}

}  // namespace
