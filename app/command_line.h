// The switch grammar of the command line. Plain text processing, so that it
// also builds and is tested without Windows.
#ifndef VEXLOR_APP_COMMAND_LINE_H
#define VEXLOR_APP_COMMAND_LINE_H

enum class SwitchKind { Setup, Silent, Wait, Warning, Log, Help, Other };

struct CommandLine {
    bool setupMode = false;
    bool silentMode = false;
    int switchCount = 0;  // every switch but the silent and the log switch counts
    bool logRequested = false;
    // The path given as "/log=PATH", without its quotes, inside the parsed text;
    // an empty one (logPathLength 0) asks for the log's default place.
    const char* logPath = nullptr;
    int logPathLength = 0;
};

// Called at once for each wait, warning and help switch, in command-line order.
typedef void (*ImmediateSwitchHandler)(SwitchKind kind);

// The command line after the program's name and the blanks that follow it: the
// text that the switches are read from. The name ends at the first blank or
// control character outside double quotes. Byte by byte, since no second byte
// of a double-byte character is a quote, a blank or a control character.
const char* SkipProgramName(const char* commandLine);
char* SkipProgramName(char* commandLine);

// The rule that decides a switch, given the text after its switch character.
SwitchKind ClassifySwitch(const char* text);
// Finds every "/" or "-" (a plain byte search), classifies the text after it and
// resumes right after the switch character, or after the log switch's path,
// which is never searched for switches.
CommandLine ParseCommandLine(const char* text, ImmediateSwitchHandler onImmediate);

#endif
