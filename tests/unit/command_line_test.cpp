/*
 * Tests the switch parser in two stages. SkipProgramName finds where the switches begin.
 * ParseCommandLine then returns a CommandLine holding the setup and silent flags, a count of the
 * switches that count, and the log path as a pointer and a length. It also reports each immediate
 * switch (wait, warning or help) through a callback, in command-line order. Record is that
 * callback, and it appends to the shared Immediate vector, so each test clears the vector before
 * it parses.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by Record across calls, so it holds only one parse's switches when cleared just before
// that parse.
std::vector<SwitchKind> Immediate;

void Record(SwitchKind kind) {
    Immediate.push_back(kind);
}

// count is compared with result.switchCount; waits and warnings are tallied from the callback's
// reports, not from the result.
struct ParseCase {
    const char* commandLine;
    bool setup;
    bool silent;
    int count;
    int waits;
    int warnings;
};

// Where the switches begin: after the program's name, as the system passes it.
TEST(CommandLineTest, SkipProgramName) {
    struct Case {
        const char* name;
        const char* commandLine;
        const char* rest;
    };
    // A quoted name ends at its closing quote and an unquoted one at the first blank; blanks and
    // tabs after it are skipped, but trailing blanks stay. A switch glued to the closing quote,
    // and anything after a quote that never closes, are consumed with the name.
    const Case cases[] = {
        {"plain name", "uninstall.exe /s", "/s"},
        {"quoted path with blanks", "\"C:\\Program Files\\Vexlor\\uninstall.exe\" /setup /s",
         "/setup /s"},
        {"name alone", "\"C:\\Program Files\\Vexlor\\uninstall.exe\"", ""},
        {"unquoted name alone", "C:\\Vexlor\\uninstall.exe", ""},
        {"tabs and blanks after the name", "uninstall.exe \t  /wait", "/wait"},
        {"blanks after the switches stay", "uninstall.exe /s  ", "/s  "},
        {"non-ASCII name unquoted", "C:\\\xd6\xd0\xce\xc4\\uninstall.exe /s", "/s"},
        {"non-ASCII name quoted", "\"C:\\Vexl\xf6r\\uninstall.exe\" -s", "-s"},
        {"switch glued to the quoted name", "\"C:\\a b\\uninstall.exe\"/s", ""},
        {"quote never closed", "\"C:\\a b /s", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.rest, SkipProgramName(c.commandLine));
    }
}

TEST(CommandLineTest, SwitchGrammar) {
    // Case is ignored, and a switch may start with "/" or "-". "setup" and "wait" match as
    // prefixes ("/setupnow", "/WAITING"), but a shorter word does not ("/setu", "/Warn") and
    // counts as unknown. "s" sets silent mode when no letter follows ("/s2" yes, "/silent" no),
    // and repeats add nothing to the count. A dash inside a word or inside quotes still starts a
    // switch: "my-folder" and "\"C:\\a-b\"" each count once, and "--" counts twice.
    const ParseCase cases[] = {
        {"", false, false, 0, 0, 0},
        {"   ", false, false, 0, 0, 0},
        {"/setup", true, false, 1, 0, 0},
        {"-SETUP", true, false, 1, 0, 0},
        {"/setupnow", true, false, 1, 0, 0},
        {"/setu", false, false, 1, 0, 0},
        {"/s", false, true, 0, 0, 0},
        {"-S", false, true, 0, 0, 0},
        {"/s2", false, true, 0, 0, 0},
        {"/s /S", false, true, 0, 0, 0},
        {"/silent", false, false, 1, 0, 0},
        {"/setup /s", true, true, 1, 0, 0},
        {"/wait", false, false, 1, 1, 0},
        {"/WAITING", false, false, 1, 1, 0},
        {"/warning", false, false, 1, 0, 1},
        {"/Warn", false, false, 1, 0, 0},
        {"/", false, false, 1, 0, 0},
        {"--", false, false, 2, 0, 0},
        {"-/s", false, true, 1, 0, 0},
        {"/wait /warning /wait", false, false, 3, 2, 1},
        {"Files\\my-folder\\x", false, false, 1, 0, 0},
        {"\"C:\\a-b\" /s", false, true, 1, 0, 0},
        // The log switch counts for nothing, so "/s /log" uninstalls.
        {"/s /log", false, true, 0, 0, 0},
        {"/setup /LOG", true, false, 1, 0, 0},
        {"/logging", false, false, 1, 0, 0},
        // Help counts, so that it never uninstalls.
        {"/?", false, false, 1, 0, 0},
        {"/help /s", false, true, 1, 0, 0},
        {"/helper", false, false, 1, 0, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string("command line: ") + c.commandLine);
        Immediate.clear();
        CommandLine result = ParseCommandLine(c.commandLine, Record);
        EXPECT_EQ(c.setup, result.setupMode);
        EXPECT_EQ(c.silent, result.silentMode);
        EXPECT_EQ(c.count, result.switchCount);
        int waits = 0, warnings = 0;
        for (SwitchKind kind : Immediate) {
            waits += kind == SwitchKind::Wait;
            warnings += kind == SwitchKind::Warning;
        }
        EXPECT_EQ(c.waits, waits);
        EXPECT_EQ(c.warnings, warnings);
    }
}

// Only wait, warning and help reach the callback, each as it is met; the unknown "/x" counts but
// is not reported, and "-HELP" is reported like "/?".
TEST(CommandLineTest, ImmediateSwitchesRunInCommandLineOrder) {
    Immediate.clear();
    ParseCommandLine("/warning -wait /x /? /warning -HELP", Record);
    const std::vector<SwitchKind> expected = {SwitchKind::Warning, SwitchKind::Wait,
                                              SwitchKind::Help, SwitchKind::Warning,
                                              SwitchKind::Help};
    EXPECT_EQ(expected, Immediate);
}

struct LogCase {
    const char* commandLine;
    // Also null when the switch is given but ParseCommandLine leaves result.logPath null; the test
    // then reads it as "".
    const char* path;  // null: no log switch
    bool silent;
    int count;
};

// The path of "/log=" is never searched for switches: a "-" or "/" in it counts for nothing.
TEST(CommandLineTest, LogSwitchTakesItsPath) {
    // "/log" with or without "=" requests a log with an empty path. An unquoted path runs to the
    // next blank, so "x.log/wait" is all path and reports no wait. A quoted path keeps blanks,
    // dashes and "/s" and drops the quotes, and an unclosed quote takes the rest of the line. None
    // of these lines has an immediate switch, so no callback is passed.
    const LogCase cases[] = {
        {"/s", nullptr, true, 0},
        {"/log", "", false, 0},
        {"/log=", "", false, 0},
        {"/s /log=C:\\logs-old\\vx.log", "C:\\logs-old\\vx.log", true, 0},
        {"-log=C:/temp/vx.log /s", "C:/temp/vx.log", true, 0},
        {"/log=\"C:\\My logs\\a-b /s.log\" /s", "C:\\My logs\\a-b /s.log", true, 0},
        {"/log=\"C:\\open -x", "C:\\open -x", false, 0},
        {"/log=x.log/wait", "x.log/wait", false, 0},
        {"/log=\"\" -setup", "", false, 1},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(std::string("command line: ") + c.commandLine);
        CommandLine result = ParseCommandLine(c.commandLine, nullptr);
        EXPECT_EQ(c.path != nullptr, result.logRequested);
        if (c.path != nullptr) {
            // logPath is not terminated at the path's end; only logPathLength bytes belong to the
            // path.
            EXPECT_EQ(c.path, std::string(result.logPath != nullptr ? result.logPath : "",
                                          result.logPathLength));
        }
        EXPECT_EQ(c.silent, result.silentMode);
        EXPECT_EQ(c.count, result.switchCount);
    }
}

}  // namespace
