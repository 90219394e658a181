#include "app/command_line.h"

namespace {

struct SwitchRule {
    const char* name;
    int length;            // leading characters compared, ignoring case
    bool notBeforeLetter;  // the switch must not be followed by a letter
    SwitchKind kind;
};

// Tested in this order; the first rule that matches decides.
const SwitchRule kSwitchRules[] = {
    {"setup", 5, false, SwitchKind::Setup},
    {"s", 1, true, SwitchKind::Silent},
    {"wait", 4, false, SwitchKind::Wait},
    {"warning", 7, false, SwitchKind::Warning},
};

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Matches(const SwitchRule& rule, const char* text) {
    for (int i = 0; i < rule.length; ++i) {
        if (LowerAscii(text[i]) != rule.name[i]) {
            return false;  // also at the end of the text, since no name holds a NUL
        }
    }
    return !rule.notBeforeLetter || !IsAsciiLetter(text[rule.length]);
}

}  // namespace

SwitchKind ClassifySwitch(const char* text) {
    for (const SwitchRule& rule : kSwitchRules) {
        if (Matches(rule, text)) {
            return rule.kind;
        }
    }
    return SwitchKind::Other;
}

CommandLine ParseCommandLine(const char* text, ImmediateSwitchHandler onImmediate) {
    CommandLine result;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '/' && *p != '-') {
            continue;
        }
        SwitchKind kind = ClassifySwitch(p + 1);
        if (kind == SwitchKind::Silent) {
            result.silentMode = true;
            continue;
        }
        ++result.switchCount;
        if (kind == SwitchKind::Setup) {
            result.setupMode = true;
        } else if ((kind == SwitchKind::Wait || kind == SwitchKind::Warning) && onImmediate) {
            onImmediate(kind);
        }
    }
    return result;
}
