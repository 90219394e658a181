/*
 * Tests the text of a batch cleanup script, built in three pieces. The start runs the program with
 * /wait, through "start /wait" when ntFamily is false. The retry block is appended
 * kScriptRetryCount times. It deletes the program and the list and removes the folder, then jumps
 * to ":done" once the program is gone. The end label runs the program with /warning if it is still
 * there, then deletes the script, and its folder if one is given. Every path is quoted, with each
 * "%" doubled. Each builder returns false when the piece buffer is too small.
 */
#include "uninstall/cleanup_script_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One buffer is filled by each builder in turn, and its text is appended before the next builder
// overwrites it. It is static, so it is not on the stack.
std::string WholeScript(const CleanupScriptPaths& paths, bool ntFamily) {
    static char piece[kScriptPieceSize];
    std::string script;
    EXPECT_TRUE(BuildScriptStart(piece, sizeof(piece), paths.programPath, ntFamily));
    script += piece;
    EXPECT_TRUE(BuildScriptRetryBlock(piece, sizeof(piece), paths));
    // The retry block is built once and appended kScriptRetryCount times. The expected texts below
    // assume five copies.
    for (int i = 0; i < kScriptRetryCount; ++i) {
        script += piece;
    }
    EXPECT_TRUE(BuildScriptEnd(piece, sizeof(piece), paths));
    return script + piece;
}

const char kRetry[] =
    "del \"C:\\Vexlor\\uninstall.exe\"\r\n"
    "del \"C:\\Vexlor\\Uninstall.lst\"\r\n"
    "rd \"C:\\Vexlor\"\r\n"
    "if not exist \"C:\\Vexlor\\uninstall.exe\" goto done\r\n";
const char kEnd[] =
    ":done\r\n"
    "if exist \"C:\\Vexlor\\uninstall.exe\" \"C:\\Vexlor\\uninstall.exe\" /warning\r\n"
    "del \"C:\\TEMP\\Uninstall_Vxa.Bat\"";

TEST(CleanupScriptTextTest, WholeScriptOfBothFamilies) {
    // The fields in order are the program, the list, the installation folder, the script, and the
    // script's own folder, where nullptr means none.
    const CleanupScriptPaths paths = {"C:\\Vexlor\\uninstall.exe", "C:\\Vexlor\\Uninstall.lst",
                                      "C:\\Vexlor", "C:\\TEMP\\Uninstall_Vxa.Bat", nullptr};
    std::string retries;
    for (int i = 0; i < 5; ++i) {
        retries += kRetry;
    }
    EXPECT_EQ("\"C:\\Vexlor\\uninstall.exe\" /wait\r\n" + retries + kEnd, WholeScript(paths, true));
    EXPECT_EQ("start /wait \"C:\\Vexlor\\uninstall.exe\" /wait\r\n" + retries + kEnd,
              WholeScript(paths, false));
}

// A script in a folder of its own removes that folder on the line that deletes
// the script: once it is deleted, the interpreter reads no further line.
TEST(CleanupScriptTextTest, ScriptInAFolderOfItsOwnRemovesIt) {
    // With a script folder, "rd" shares the "del" line through "&", so it still runs after the
    // script file is gone.
    const CleanupScriptPaths paths = {"C:\\Vexlor\\uninstall.exe", "C:\\Vexlor\\Uninstall.lst",
                                      "C:\\Vexlor", "C:\\WINDOWS\\Temp\\V 1-0\\Uninstall_Vxa.Bat",
                                      "C:\\WINDOWS\\Temp\\V 1-0"};
    char piece[kScriptPieceSize];
    ASSERT_TRUE(BuildScriptEnd(piece, sizeof(piece), paths));
    EXPECT_STREQ(
        ":done\r\n"
        "if exist \"C:\\Vexlor\\uninstall.exe\" \"C:\\Vexlor\\uninstall.exe\" /warning\r\n"
        "del \"C:\\WINDOWS\\Temp\\V 1-0\\Uninstall_Vxa.Bat\" & rd \"C:\\WINDOWS\\Temp\\V 1-0\"",
        piece);
}

// The longest paths still fit the last piece with the folder's removal.
TEST(CleanupScriptTextTest, LongestPathsFitTheEndWithTheScriptsFolder) {
    // Each path is kPathSize - 1 "%" signs, so each escaped copy is twice that long. Four of them
    // must fit one piece.
    const std::string program(kPathSize - 1, '%');
    const std::string script(kPathSize - 1, '%');
    const std::string folder(kPathSize - 1, '%');
    const CleanupScriptPaths paths = {program.c_str(), "C:\\l", "C:\\f", script.c_str(),
                                      folder.c_str()};
    static char piece[kScriptPieceSize];
    ASSERT_TRUE(BuildScriptEnd(piece, sizeof(piece), paths));
    const std::string escaped(2 * (kPathSize - 1), '%');
    EXPECT_EQ(":done\r\nif exist \"" + escaped + "\" \"" + escaped + "\" /warning\r\ndel \"" +
                  escaped + "\" & rd \"" + escaped + "\"",
              piece);
}

// The folder "D:\" keeps its backslash, giving rd "D:\".
TEST(CleanupScriptTextTest, DriveRootFolderKeepsItsBackslash) {
    const CleanupScriptPaths paths = {"D:\\uninstall.exe", "D:\\Uninstall.lst", "D:\\",
                                      "C:\\T\\u.bat", nullptr};
    char piece[kScriptPieceSize];
    ASSERT_TRUE(BuildScriptRetryBlock(piece, sizeof(piece), paths));
    EXPECT_STREQ(
        "del \"D:\\uninstall.exe\"\r\ndel \"D:\\Uninstall.lst\"\r\nrd \"D:\\\"\r\n"
        "if not exist \"D:\\uninstall.exe\" goto done\r\n",
        piece);
}

struct EscapeCase {
    const char* name;
    const char* path;
    const char* expected;
};

// "%" is doubled wherever it stands, including in pairs and at the end. An empty path stays empty.
TEST(CleanupScriptTextTest, PercentSignsAreDoubled) {
    const EscapeCase cases[] = {
        {"none", "C:\\Tools\\Vexlor", "C:\\Tools\\Vexlor"},
        {"one", "C:\\50% Tools\\Vexlor", "C:\\50%% Tools\\Vexlor"},
        {"variable-like", "C:\\%TEMP%\\x", "C:\\%%TEMP%%\\x"},
        {"at the end", "C:\\x%", "C:\\x%%"},
        {"adjacent", "%%", "%%%%"},
        {"empty", "", ""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        char escaped[kScriptPathSize];
        ASSERT_TRUE(EscapeScriptPath(escaped, sizeof(escaped), c.path));
        EXPECT_STREQ(c.expected, escaped);
    }
}

TEST(CleanupScriptTextTest, PercentSignsInEveryLineOfTheScript) {
    const CleanupScriptPaths paths = {"C:\\5%\\u.exe", "C:\\5%\\u.lst", "C:\\5%", "C:\\t%\\s.bat",
                                      nullptr};
    std::string script = WholeScript(paths, true);
    // Position 0 shows that the NT-family script opens directly with the quoted program, without
    // "start".
    EXPECT_EQ(0u, script.find("\"C:\\5%%\\u.exe\" /wait\r\n"));
    EXPECT_NE(std::string::npos, script.find("del \"C:\\5%%\\u.lst\"\r\n"));
    EXPECT_NE(std::string::npos, script.find("rd \"C:\\5%%\"\r\n"));
    // The last line is del "C:\t%%\s.bat": 4 + 1 + 12 + 1 = 18 bytes. That puts it exactly at the
    // end, with no line end after it.
    EXPECT_EQ(script.size() - 18, script.rfind("del \"C:\\t%%\\s.bat\""));
}

// "ab%%cd" needs 6 + 1 bytes and fits in 8. "abcd%%ef" needs 8 + 1 and does not, so the result is
// emptied.
TEST(CleanupScriptTextTest, EscapingThatDoesNotFitLeavesNothing) {
    char escaped[8];
    EXPECT_TRUE(EscapeScriptPath(escaped, sizeof(escaped), "ab%cd"));
    EXPECT_STREQ("ab%%cd", escaped);
    EXPECT_FALSE(EscapeScriptPath(escaped, sizeof(escaped), "abcd%ef"));
    EXPECT_STREQ("", escaped);
}

// Four paths of the longest length, every byte a "%" in the worst case.
TEST(CleanupScriptTextTest, LongestPathsFitThePieces) {
    // The program and script paths have no "%", so they take their full raw length. The list and
    // folder paths double, which is the widest case for the retry block.
    const std::string program = "C:\\" + std::string(kPathSize - 4, 'p');
    const std::string list(kPathSize - 1, '%');
    const std::string folder(kPathSize - 1, '%');
    const std::string script = "C:\\" + std::string(kPathSize - 4, 's');
    ASSERT_EQ(static_cast<size_t>(kPathSize - 1), program.size());
    const CleanupScriptPaths paths = {program.c_str(), list.c_str(), folder.c_str(), script.c_str(),
                                      nullptr};
    static char piece[kScriptPieceSize];
    ASSERT_TRUE(BuildScriptStart(piece, sizeof(piece), paths.programPath, false));
    ASSERT_TRUE(BuildScriptRetryBlock(piece, sizeof(piece), paths));
    const std::string escaped(2 * (kPathSize - 1), '%');
    EXPECT_EQ("del \"" + escaped + "\"\r\nrd \"" + escaped + "\"\r\n",
              std::string(piece).substr(program.size() + 8, 2 * escaped.size() + 15));
    ASSERT_TRUE(BuildScriptEnd(piece, sizeof(piece), paths));
    EXPECT_EQ(":done\r\nif exist \"" + program + "\" \"" + program + "\" /warning\r\ndel \"" +
                  script + "\"",
              piece);
}

// 32 bytes hold neither the retry block nor the end for these paths.
TEST(CleanupScriptTextTest, PieceTooSmallIsRefused) {
    const CleanupScriptPaths paths = {"C:\\Vexlor\\uninstall.exe", "C:\\Vexlor\\Uninstall.lst",
                                      "C:\\Vexlor", "C:\\T\\u.bat", nullptr};
    char piece[32];
    EXPECT_FALSE(BuildScriptRetryBlock(piece, sizeof(piece), paths));
    EXPECT_FALSE(BuildScriptEnd(piece, sizeof(piece), paths));
}

}  // namespace
