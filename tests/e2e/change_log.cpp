#include "e2e/change_log.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "harness/harness.h"

namespace uninstall_test {

namespace {

// The words of each change, as the log writes them before its name, and what
// it writes after the name.
struct ChangeWords {
    const char* words;
    const char* after;
};
const ChangeWords kChangeWords[] = {
    {"key created", ""},    {"key deleted", ""},    {"value set", ""},
    {"value deleted", ""},  {"file created", ""},   {"file written", ""},
    {"file deleted", ""},   {"folder created", ""}, {"folder removed", ""},
    {"attributes off", ""}, {"moved", ""},          {"scheduled", " (deleted at the next restart)"},
    {"script started", ""},
};
// A file that is created empty and then written whole: each one is a kind of
// its own, so that a stop inside every such file is tried.
const char kFileCreatedWords[] = "file created";
// "2026-12-13 04:31:31  ": the time stamp and the two blanks after it.
const size_t kStampLength = 21;
// The words are padded to this width, then a blank.
const size_t kWordsWidth = 14;

// The change that a line begins with; null for a line that is no change.
const ChangeWords* ChangeOf(const std::string& line) {
    for (const ChangeWords& change : kChangeWords) {
        if (line.compare(0, strlen(change.words), change.words) == 0) {
            return &change;
        }
    }
    return nullptr;
}

std::string WordsOf(const std::string& line) {
    const ChangeWords* change = ChangeOf(line);
    return change != nullptr ? change->words : std::string();
}

const char* RootName(HKEY root) {
    // The program names the classes by their place among the machine's keys.
    if (root == HKEY_CLASSES_ROOT) {
        return "HKLM\\Software\\Classes\\";
    }
    return root == HKEY_CURRENT_USER ? "HKCU\\" : "HKLM\\";
}

// An extension or volume in a key path (".zip", ".v05") stands for all of them.
std::string WithoutExtensions(const std::string& text) {
    std::string general;
    for (size_t i = 0; i < text.size(); ++i) {
        general += text[i];
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '.') {
            general += ".x";
            ++i;
            while (i + 1 < text.size() && isalnum(static_cast<unsigned char>(text[i + 1]))) {
                ++i;
            }
        }
    }
    return general;
}

// The kind of a change. Changes to extensions and their records are told apart
// by words, key and value, since their order is what keeps other programs'
// entries whole; changes to other keys by words and root; changes to files by
// words and place.
std::string KindOf(const std::string& change, const Places& places) {
    const std::vector<std::string> names = NamesOf(change);
    const std::string words = WordsOf(change);
    if (names.empty()) {
        return change;
    }
    const std::string& name = names[0];
    if (words == kFileCreatedWords) {
        return change;
    }
    if (name.compare(0, 2, "HK") == 0) {
        return name.find("\\.") != std::string::npos ? WithoutExtensions(change)
                                                     : words + " " + name.substr(0, 4);
    }
    for (const std::string& path : places.paths) {
        if (IsUnder(name, path)) {
            return words + " in " + path;
        }
    }
    return words + " in the current folder";
}

std::vector<long> Spread(long first, long last, long count) {
    std::vector<long> points;
    if (last < first || count <= 0) {
        return points;
    }
    const long span = last - first;
    if (count == 1 || span == 0) {
        return {last};
    }
    for (long i = 0; i < count; ++i) {
        const long point = first + (span * i + (count - 1) / 2) / (count - 1);
        if (points.empty() || points.back() != point) {
            points.push_back(point);
        }
    }
    return points;
}

std::vector<long> KindsAndSpread(const std::vector<std::string>& changes, const Places& places,
                                 long count) {
    std::set<long> points;
    std::set<std::string> kinds;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (kinds.insert(KindOf(changes[i], places)).second) {
            points.insert(static_cast<long>(i) + 1);
        }
    }
    for (long point : Spread(1, static_cast<long>(changes.size()), count)) {
        points.insert(point);
    }
    return std::vector<long>(points.begin(), points.end());
}

std::vector<long> Listed(const std::string& list, long total) {
    std::vector<long> points;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        const long point = atol(item.c_str());
        if (point >= 1 && point <= total) {
            points.push_back(point);
        }
    }
    return points;
}

}  // namespace

std::vector<std::string> ChangeLines(const std::string& logPath) {
    std::vector<std::string> changes;
    std::stringstream log(harness::ReadFileBytes(logPath));
    std::string line;
    while (std::getline(log, line)) {
        if (line.size() <= kStampLength) {
            continue;
        }
        line = line.substr(kStampLength);
        if (line.back() == '\r') {
            line.pop_back();
        }
        if (!WordsOf(line).empty()) {
            changes.push_back(line);
        }
    }
    return changes;
}

std::vector<std::string> NamesOf(const std::string& change) {
    const ChangeWords* words = ChangeOf(change);
    if (words == nullptr) {
        return {};
    }
    const size_t length = strlen(words->words);
    std::string rest = change.substr(std::min(change.size(), std::max(length, kWordsWidth) + 1));
    const size_t afterLength = strlen(words->after);
    if (rest.size() >= afterLength &&
        rest.compare(rest.size() - afterLength, afterLength, words->after) == 0) {
        rest.erase(rest.size() - afterLength);
    }
    const size_t arrow = rest.find(" -> ");
    if (arrow != std::string::npos) {
        return {rest.substr(0, arrow), rest.substr(arrow + 4)};
    }
    // A value's name follows its key in brackets.
    const size_t value = rest.rfind(" [");
    if (rest.compare(0, 2, "HK") == 0 && value != std::string::npos) {
        rest = rest.substr(0, value);
    }
    return {rest};
}

bool IsUnder(const std::string& name, const std::string& place) {
    return name.size() >= place.size() &&
           _strnicmp(name.c_str(), place.c_str(), place.size()) == 0 &&
           (name.size() == place.size() || name[place.size()] == '\\');
}

bool IsInPlaces(const std::string& name, const Places& places, const std::string& folder) {
    for (const KeyName& key : places.keys) {
        if (IsUnder(name, RootName(key.root) + key.path)) {
            return true;
        }
    }
    const std::string full = name.find('\\') == std::string::npos ? folder + "\\" + name : name;
    return std::any_of(places.paths.begin(), places.paths.end(),
                       [&](const std::string& path) { return IsUnder(full, path); }) ||
           std::any_of(places.fresh.begin(), places.fresh.end(), [&](const std::string& start) {
               return _strnicmp(full.c_str(), start.c_str(), start.size()) == 0;
           });
}

Selection SelectStopPoints(const std::vector<std::string>& changes, const Places& places) {
    const long total = static_cast<long>(changes.size());
    const char* setting = getenv(kStopPointsVariable);
    const std::string text = setting != nullptr ? setting : "";
    Selection selection;
    if (text.empty()) {
        selection.points = KindsAndSpread(changes, places, kDefaultSpread);
        selection.name = "one after each kind of change and " + std::to_string(kDefaultSpread) +
                         " spread evenly";
    } else if (text == "all" && total <= kEveryStopPointLimit) {
        selection.points = Spread(1, total, total);
        selection.name = "all";
    } else if (text == "all") {
        selection.points = Spread(1, kEveryStopPointsUpTo, kEveryStopPointsUpTo);
        for (long point : Spread(kEveryStopPointsUpTo + 1, total, kSpreadAboveThat)) {
            selection.points.push_back(point);
        }
        selection.name = "every one up to " + std::to_string(kEveryStopPointsUpTo) + ", then " +
                         std::to_string(kSpreadAboveThat) + " spread evenly";
    } else if (text.compare(0, 3, "at:") == 0) {
        selection.points = Listed(text.substr(3), total);
        selection.name = "the ones named";
    } else {
        selection.points = Spread(1, total, atol(text.c_str()));
        selection.name = "spread evenly";
    }
    return selection;
}

}  // namespace uninstall_test
