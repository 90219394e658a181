#include "app/command_line.h"

namespace {

struct SwitchRule {
    const char* name;
    int length;            // leading characters compared, ignoring case
    bool notBeforeLetter;  // the switch must not be followed by a letter
    SwitchKind kind;
    int counted;     // added to the switch count: a run without counted switches uninstalls
    bool immediate;  // acted on at once, during parsing
};

// Tested in this order; the first rule that matches decides. "s" stays the
// silent switch and "setup" the setup switch whatever follows them.
const SwitchRule kSwitchRules[] = {
    {"setup", 5, false, SwitchKind::Setup, 1, false},
    {"s", 1, true, SwitchKind::Silent, 0, false},
    {"wait", 4, false, SwitchKind::Wait, 1, true},
    {"warning", 7, false, SwitchKind::Warning, 1, true},
    {"log", 3, true, SwitchKind::Log, 0, false},
    {"help", 4, true, SwitchKind::Help, 1, true},
    {"?", 1, false, SwitchKind::Help, 1, true},
};
const SwitchRule kOtherSwitch = {"", 0, false, SwitchKind::Other, 1, false};

const char kLogArgumentMark = '=';

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool Matches(const SwitchRule& rule, const char* text) {
    for (int i = 0; i < rule.length; ++i) {
        if (LowerAscii(text[i]) != rule.name[i]) {
            return false;  // also at the end of the text, since no name holds a NUL
        }
    }
    return !rule.notBeforeLetter || !IsAsciiLetter(text[rule.length]);
}

const SwitchRule& RuleFor(const char* text) {
    for (const SwitchRule& rule : kSwitchRules) {
        if (Matches(rule, text)) {
            return rule;
        }
    }
    return kOtherSwitch;
}

// Takes the path of "/log=PATH" (quoted, or up to the next blank) that follows
// the switch's name; returns the last character that belongs to the switch.
const char* TakeLogPath(const char* afterName, CommandLine& result) {
    if (*afterName != kLogArgumentMark) {
        return afterName - 1;
    }
    const char* start = afterName + 1;
    bool quoted = *start == '"';
    if (quoted) {
        ++start;
    }
    const char* end = start;
    while (*end != '\0' && (quoted ? *end != '"' : !IsBlank(*end))) {
        ++end;
    }
    result.logPath = start;
    result.logPathLength = static_cast<int>(end - start);
    return quoted && *end == '"' ? end : end - 1;
}

}  // namespace

const char* SkipProgramName(const char* commandLine) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(commandLine);
    bool quoted = false;
    for (; *p > ' ' || (*p != '\0' && quoted); ++p) {
        if (*p == '"') {
            quoted = !quoted;
        }
    }
    while (*p != '\0' && *p <= ' ') {
        ++p;
    }
    return reinterpret_cast<const char*>(p);
}

char* SkipProgramName(char* commandLine) {
    return commandLine + (SkipProgramName(static_cast<const char*>(commandLine)) - commandLine);
}

SwitchKind ClassifySwitch(const char* text) {
    return RuleFor(text).kind;
}

CommandLine ParseCommandLine(const char* text, ImmediateSwitchHandler onImmediate) {
    CommandLine result;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '/' && *p != '-') {
            continue;
        }
        const SwitchRule& rule = RuleFor(p + 1);
        result.switchCount += rule.counted;
        if (rule.kind == SwitchKind::Setup) {
            result.setupMode = true;
        } else if (rule.kind == SwitchKind::Silent) {
            result.silentMode = true;
        } else if (rule.kind == SwitchKind::Log) {
            result.logRequested = true;
            p = TakeLogPath(p + 1 + rule.length, result);
        } else if (rule.immediate && onImmediate) {
            onImmediate(rule.kind);
        }
    }
    return result;
}
