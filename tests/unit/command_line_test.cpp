#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<SwitchKind> Immediate;

void Record(SwitchKind kind) {
    Immediate.push_back(kind);
}

struct ParseCase {
    const char* commandLine;
    bool setup;
    bool silent;
    int count;
    int waits;
    int warnings;
};

TEST(CommandLineTest, SwitchGrammar) {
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

TEST(CommandLineTest, ImmediateSwitchesRunInCommandLineOrder) {
    Immediate.clear();
    ParseCommandLine("/warning -wait /x /warning", Record);
    const std::vector<SwitchKind> expected = {SwitchKind::Warning, SwitchKind::Wait,
                                              SwitchKind::Warning};
    EXPECT_EQ(expected, Immediate);
}

}  // namespace
