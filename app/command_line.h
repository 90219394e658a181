// The switch grammar of the command line. Plain text processing, so that it
// also builds and is tested without Windows.
#ifndef VEXLOR_APP_COMMAND_LINE_H
#define VEXLOR_APP_COMMAND_LINE_H

enum class SwitchKind { Setup, Silent, Wait, Warning, Other };

struct CommandLine {
    bool setupMode = false;
    bool silentMode = false;
    int switchCount = 0;  // every switch but the silent one counts
};

// Called at once for each wait or warning switch, in command-line order.
typedef void (*ImmediateSwitchHandler)(SwitchKind kind);

// The rule that decides a switch, given the text after its switch character.
SwitchKind ClassifySwitch(const char* text);
// Finds every "/" or "-" (a plain byte search), classifies the text after it and
// resumes right after the switch character.
CommandLine ParseCommandLine(const char* text, ImmediateSwitchHandler onImmediate);

#endif
