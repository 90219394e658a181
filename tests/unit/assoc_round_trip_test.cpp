// Takes every archive extension, the old-style volumes and ".rev" over from
// many random previous owners in random setup runs, then hands them back as
// the uninstall does: each key must come back as it was, to the byte and with
// each value's type, except for Vexlor's own leftovers (listed at Expected).
//   VEXLOR_ROUND_TRIP_STATES  number of states (default 1,000)
//   VEXLOR_ROUND_TRIP_SEED    seed of the generator
#include "assoc_sandbox.h"
#include "harness/harness.h"
#include "registry/registry.h"
#include "setup/archive_types.h"
#include "setup/associations.h"
#include "support/system.h"

#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Node = harness::KeyGuard::Node;
using Value = harness::KeyGuard::Value;
using Key = std::optional<Node>;  // nothing: no key

const HKEY kClasses = HKEY_CLASSES_ROOT;
const int kDefaultStateCount = 1000;
const unsigned kDefaultSeed = 20261212;
// Where an expected key is written to be dumped like the real one.
const char kScratchKey[] = "Software\\VexlorRoundTripScratch";
// An older setup's record reads the previous owner into this many bytes.
const size_t kOwnerReadSize = 512;
const int kVxaRow = 0;
const int kZipRow = 1;

enum class Owner { NoKey, Other, OtherWithoutDefault, Vexlor };

struct Extension {
    std::string name;
    int row;  // -1: a volume or ".rev"
};

std::vector<Extension> TableExtensions() {
    std::vector<Extension> extensions;
    for (int row = 0; row < kArchiveTypeCount; ++row) {
        char extension[kExtensionSize];
        for (const char* rest = ArchiveTypeTable[row].extensions;
             (rest = NextExtension(rest, extension, sizeof(extension))) != nullptr;) {
            extensions.push_back({extension, row});
        }
    }
    return extensions;
}

std::string Text(const std::string& text) {
    return text + '\0';
}

// The value's bytes as a text, without its terminator.
std::string AsText(const Value& value) {
    std::string text = value.bytes;
    return text.substr(0, text.find('\0'));
}

const Value* Find(const Node& node, const std::string& name) {
    for (const Value& value : node.values) {
        if (_stricmp(value.name.c_str(), name.c_str()) == 0) {
            return &value;
        }
    }
    return nullptr;
}

void Remove(Node& node, const std::string& name) {
    for (auto it = node.values.begin(); it != node.values.end(); ++it) {
        if (_stricmp(it->name.c_str(), name.c_str()) == 0) {
            node.values.erase(it);
            return;
        }
    }
}

void Put(Node& node, const std::string& name, DWORD type, const std::string& bytes) {
    Remove(node, name);
    node.values.push_back({name, type, bytes});
}

// ---- one state: every key before the setup, and the setup runs ---------------

// The record that an earlier version kept in the settings of whoever ran its
// setup, of an extension that is Vexlor's; the user's own programs could have
// written anything there.
struct UserRecord {
    DWORD exist = 1;
    std::string type;
    std::string content;
    std::string shellNew;
};

struct Prior {
    Owner owner = Owner::NoKey;
    Key key;
    std::optional<UserRecord> userRecord;
};

struct SetupRun {
    SetupOptions options;
};

struct State {
    std::vector<Prior> extensions;  // in TableExtensions order
    std::vector<Prior> volumes;     // ".v00" to ".v99"
    Prior recovery;                 // ".rev"
    std::vector<SetupRun> runs;
};

class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    State Make(size_t extensionCount) {
        State state;
        for (size_t i = 0; i < extensionCount; ++i) {
            state.extensions.push_back(Extension());
        }
        for (int number = 0; number < 100; ++number) {
            state.volumes.push_back(Volume());
        }
        state.recovery = Recovery();
        state.runs.resize(1 + Below(3));
        for (SetupRun& run : state.runs) {
            run.options = {};
            for (int row = 0; row < kArchiveTypeCount; ++row) {
                run.options.Flags[row] = Below(2);
            }
            run.options.Flags[kShellExtensionFlag] = Below(2);
        }
        return state;
    }

  private:
    unsigned Below(unsigned limit) {
        return std::uniform_int_distribution<unsigned>(0, limit - 1)(random_);
    }
    bool OneIn(unsigned n) { return Below(n) == 0; }

    std::string MixCase(std::string text) {
        for (char& c : text) {
            c = OneIn(2) ? static_cast<char>(toupper(c)) : static_cast<char>(tolower(c));
        }
        return text;
    }

    // Short, or longer than an older setup's record could read.
    std::string Name(const char* stem) {
        std::string name = stem + std::to_string(Below(1000));
        return OneIn(4) ? name + std::string(600, 'x') : name;
    }

    DWORD TextType() { return OneIn(3) ? REG_EXPAND_SZ : REG_SZ; }

    void Extras(Node& key) {
        Put(key, "PerceivedType", REG_SZ, Text("compressed"));
        key.children["OpenWithProgids"].values.push_back({"Other.Viewer", REG_NONE, ""});
    }

    Node ShellNew() {
        Node entry;
        if (OneIn(2)) {
            std::string file = "%SystemRoot%\\ShellNew\\" + Name("new") + ".dat";
            Put(entry, "FileName", TextType(), Text(file));
        }
        if (OneIn(2)) {
            Put(entry, "NullFile", REG_SZ, Text(std::string(Below(13), 'n')));
        }
        if (OneIn(2)) {
            // The standard empty ZIP, or other bytes.
            std::string data = OneIn(2) ? std::string("PK\x05\x06", 4) + std::string(18, '\0')
                                        : std::string("\x00\x01\xFF other", 9);
            Put(entry, "Data", REG_BINARY, data);
        }
        if (OneIn(3)) {
            Put(entry, "Command", REG_SZ, Text("other.exe /new \"%1\""));
        }
        if (OneIn(3)) {
            Put(entry, "ItemName", REG_SZ, Text("@other.dll,-" + std::to_string(Below(100))));
        }
        if (OneIn(3)) {
            Put(entry, "IconPath", REG_EXPAND_SZ, Text("%ProgramFiles%\\Other\\new.ico"));
        }
        if (OneIn(4)) {
            DWORD number = Below(2);
            entry.children["Config"].values.push_back(
                {"IsFolder", REG_DWORD, std::string(reinterpret_cast<char*>(&number), 4)});
        }
        return entry;
    }

    Prior Extension() {
        Prior prior;
        const unsigned pick = Below(40);
        prior.owner = pick < 10   ? Owner::NoKey
                      : pick < 28 ? Owner::Other
                      : pick < 39 ? Owner::OtherWithoutDefault
                                  : Owner::Vexlor;
        if (prior.owner == Owner::NoKey) {
            return prior;
        }
        Node key;
        if (OneIn(2)) {
            Extras(key);
        }
        if (prior.owner == Owner::Vexlor) {
            Put(key, "", REG_SZ, Text(MixCase(OneIn(2) ? "Vexlor" : "Vexlor.ZIP")));
            prior.key = key;
            if (OneIn(2)) {
                prior.userRecord = MakeUserRecord();
            }
            return prior;
        }
        if (prior.owner == Owner::Other) {
            Put(key, "", TextType(), Text(Name("Other") + ".Archive"));
        }
        if (OneIn(2)) {
            Put(key, "Content Type", REG_SZ, Text("application/x-" + Name("other")));
        }
        if (OneIn(2)) {
            key.children["ShellNew"] = ShellNew();
        }
        prior.key = key;
        return prior;
    }

    UserRecord MakeUserRecord() {
        UserRecord record;
        record.exist = OneIn(8) ? 0 : 1;
        const std::string types[] = {Name("Other") + ".Archive", "exefile", "BatFile", "VEXLOR.zip",
                                     ""};
        record.type = types[Below(5)];
        const std::string contents[] = {"application/x-" + Name("other"), "text/plain; charset=x",
                                        ""};
        record.content = contents[Below(3)];
        const std::string shellNews[] = {"", "*", "C:\\Old\\" + Name("new") + ".dat"};
        record.shellNew = shellNews[Below(3)];
        return record;
    }

    Prior Volume() {
        Prior prior;
        const unsigned pick = Below(100);
        if (pick >= 9) {
            return prior;
        }
        prior.owner = pick < 5   ? Owner::Other
                      : pick < 8 ? Owner::OtherWithoutDefault
                                 : Owner::Vexlor;
        Node key;
        if (OneIn(2)) {
            Extras(key);
        }
        if (prior.owner == Owner::Vexlor) {
            Put(key, "", REG_SZ, Text(MixCase("Vexlor")));
        } else {
            if (prior.owner == Owner::Other) {
                Put(key, "", TextType(), Text(Name("Other") + ".Volume"));
            }
            if (OneIn(2) || key.values.empty()) {
                Put(key, "Content Type", REG_SZ, Text("application/x-volume"));
            }
        }
        prior.key = key;
        return prior;
    }

    Prior Recovery() {
        Prior prior;
        const unsigned pick = Below(8);
        prior.owner = pick < 2   ? Owner::NoKey
                      : pick < 5 ? Owner::Other
                      : pick < 7 ? Owner::OtherWithoutDefault
                                 : Owner::Vexlor;
        if (prior.owner == Owner::NoKey) {
            return prior;
        }
        Node key;
        if (OneIn(2)) {
            Extras(key);
            key.children["Other.Sub"].children["Deeper"].values.push_back(
                {"", REG_SZ, Text("kept")});
        }
        if (prior.owner == Owner::Vexlor) {
            Put(key, "", REG_SZ, Text(MixCase("Vexlor.REV")));
        } else if (prior.owner == Owner::Other) {
            Put(key, "", TextType(), Text(Name("Other") + ".Recovery"));
        }
        prior.key = key;
        return prior;
    }

    std::mt19937 random_;
};

// ---- the registry side -----------------------------------------------------

void WriteNode(HKEY root, const std::string& path, const Node& node) {
    assoc::PutKey(root, path);
    for (const Value& value : node.values) {
        assoc::PutValue(root, path, value.name.c_str(), value.type, value.bytes);
    }
    for (const auto& child : node.children) {
        WriteNode(root, path + "\\" + child.first, child.second);
    }
}

void Write(HKEY root, const std::string& path, const Key& key) {
    harness::DeleteKeyTree(root, path.c_str());
    if (key) {
        WriteNode(root, path, *key);
    }
}

// The key as harness::DumpKey shows a key that holds it.
std::string DumpOf(const Key& key) {
    const std::string path = std::string(kScratchKey) + "\\key";
    Write(HKEY_CURRENT_USER, path, key);
    return harness::DumpKey(HKEY_CURRENT_USER, path.c_str());
}

void WriteUserRecord(const std::string& extension, const UserRecord& record) {
    const std::string path = "Software\\Vexlor\\Setup\\" + extension;
    assoc::PutDword(HKEY_CURRENT_USER, path, "Exist", record.exist);
    assoc::PutText(HKEY_CURRENT_USER, path, "Type", record.type);
    assoc::PutText(HKEY_CURRENT_USER, path, "Content", record.content);
    assoc::PutText(HKEY_CURRENT_USER, path, "ShellNew", record.shellNew);
}

// Runs the state's setups, each as a confirmed setup applies associations
// (".rev" with the program identifiers), then the uninstall's hand-back.
void RunSetupsAndUninstall(const std::vector<SetupRun>& runs) {
    for (const SetupRun& run : runs) {
        ApplyAssociations(run.options);
        ClaimRecoveryExtension();
    }
    ApplyAssociations(SetupOptions{});
    HandBackRecoveryExtension();
}

// ---- what comes back -------------------------------------------------------

// The first moment at which the VXA type is handed back: a run with it off, or
// else the uninstall (runs.size()).
size_t FirstHandBack(const std::vector<SetupRun>& runs, int row) {
    size_t at = 0;
    while (at < runs.size() && runs[at].options.Flags[row]) {
        ++at;
    }
    return at;
}

bool IsEmpty(const Node& node) {
    return node.values.empty() && node.children.empty();
}

// The previous owner as a record says it, read as every version reads it (no
// more than 511 bytes a value) and checked as a record from the user's side
// is: no type that runs what it opens, no Vexlor, and only a media type as
// "Content Type". Empty when the record has none.
struct RecordedOwner {
    std::string type;
    std::string content;
};

bool RunsWhatItOpens(const std::string& type) {
    return _stricmp(type.c_str(), "exefile") == 0 || _stricmp(type.c_str(), "batfile") == 0;
}

bool IsMediaType(const std::string& text) {
    const size_t slash = text.find('/');
    return slash != std::string::npos && slash > 0 && slash + 1 < text.size() &&
           text.find_first_of(" ;/", slash + 1) == std::string::npos;
}

RecordedOwner Checked(std::string type, std::string content) {
    if (type.size() >= kOwnerReadSize || RunsWhatItOpens(type) ||
        _stricmp(type.c_str(), "Vexlor") == 0 || _stricmp(type.c_str(), "Vexlor.ZIP") == 0) {
        type.clear();
    }
    if (content.size() >= kOwnerReadSize || !IsMediaType(content)) {
        content.clear();
    }
    return {type, content};
}

// The key as it comes back. Every key of another program, or of none, comes
// back exactly; Vexlor's leftovers (keys naming Vexlor before the setup) are
// handed back as an earlier version's record in the user's settings says,
// checked, or else as having had no owner:
// - an archive extension gets the recorded owner, or an empty default value,
//   and the recorded "Content Type"; its New menu entry is the recorded one,
//   and when Vexlor's entry replaced the (absent) one before the first
//   hand-back an empty "ShellNew" key stays otherwise; a record of no key takes
//   Vexlor's value, and the key when nothing else is left in it;
// - a volume follows the previous owner of ".vxa" as a record says it (no
//   more than 511 bytes), or loses Vexlor's value, and its key when nothing
//   else is in it;
// - ".rev" loses Vexlor's value, and its key when nothing else is in it.
Key WithoutVexlorsValue(Node key) {
    Remove(key, "");
    return IsEmpty(key) ? Key() : Key(key);
}

Key Expected(const Prior& prior, int row, const std::vector<SetupRun>& runs) {
    if (prior.owner != Owner::Vexlor) {
        return prior.key;
    }
    Node key = *prior.key;
    const UserRecord record = prior.userRecord.value_or(UserRecord());
    if (record.exist == 0) {
        return WithoutVexlorsValue(key);
    }
    const RecordedOwner owner = Checked(record.type, record.content);
    Put(key, "", REG_SZ, Text(owner.type));
    if (!owner.content.empty()) {
        Put(key, "Content Type", REG_SZ, Text(owner.content));
    }
    const size_t handBack = FirstHandBack(runs, row);
    for (size_t at = 0; at < handBack && row <= kZipRow; ++at) {
        if (runs[at].options.Flags[kShellExtensionFlag]) {
            key.children["ShellNew"];
        }
    }
    if (record.shellNew == "*") {
        Put(key.children["ShellNew"], "NullFile", REG_SZ, Text(""));
    } else if (!record.shellNew.empty()) {
        Put(key.children["ShellNew"], "FileName", REG_SZ, Text(record.shellNew));
    }
    return key;
}

Key ExpectedVolume(const Prior& prior, const Prior& vxa, const std::vector<SetupRun>& runs) {
    if (prior.owner != Owner::Vexlor) {
        return prior.key;
    }
    // ".vxa" has a record at the first hand-back when a run took it over before,
    // or an earlier version left one.
    RecordedOwner owner;
    if (vxa.owner != Owner::Vexlor && FirstHandBack(runs, kVxaRow) > 0 && vxa.key) {
        const Value* type = Find(*vxa.key, "");
        const Value* content = Find(*vxa.key, "Content Type");
        owner = Checked(type != nullptr ? AsText(*type) : "",
                        content != nullptr ? AsText(*content) : "");
    } else if (vxa.owner == Owner::Vexlor && vxa.userRecord && vxa.userRecord->exist != 0) {
        owner = Checked(vxa.userRecord->type, vxa.userRecord->content);
    }
    if (owner.type.empty()) {
        return WithoutVexlorsValue(*prior.key);
    }
    Node key = *prior.key;
    Put(key, "", REG_SZ, Text(owner.type));
    if (!owner.content.empty()) {
        Put(key, "Content Type", REG_SZ, Text(owner.content));
    }
    return key;
}

Key ExpectedRecovery(const Prior& prior) {
    return prior.owner == Owner::Vexlor ? WithoutVexlorsValue(*prior.key) : prior.key;
}

// ---- failure messages ------------------------------------------------------

std::string Describe(const Key& key) {
    return key ? "\n  before:\n" + DumpOf(key) : "\n  before: no key";
}

std::string Describe(const std::vector<SetupRun>& runs) {
    std::string text;
    for (const SetupRun& run : runs) {
        text += "\n  setup with types";
        for (int row = 0; row < kArchiveTypeCount; ++row) {
            if (run.options.Flags[row]) {
                text += " " + std::to_string(row);
            }
        }
        text += run.options.Flags[kShellExtensionFlag] ? ", Explorer integration on"
                                                       : ", Explorer integration off";
    }
    return text + "\n  then the uninstall";
}

unsigned FromEnvironment(const char* name, unsigned fallback) {
    const char* text = getenv(name);
    return text != nullptr && text[0] != '\0' ? static_cast<unsigned>(strtoul(text, nullptr, 10))
                                              : fallback;
}

// ---- the test --------------------------------------------------------------

struct Tally {
    int keysTried = 0;
    int keysExact = 0;
    int keysLeftovers = 0;  // Vexlor's own leftovers, which come back as listed
    bool stateExact = true;
};

bool Same(const Node& a, const Node& b) {
    if (a.values.size() != b.values.size() || a.children.size() != b.children.size()) {
        return false;
    }
    for (size_t i = 0; i < a.values.size(); ++i) {
        const Value& x = a.values[i];
        const Value& y = b.values[i];
        if (x.name != y.name || x.type != y.type || x.bytes != y.bytes) {
            return false;
        }
    }
    for (auto x = a.children.begin(), y = b.children.begin(); x != a.children.end(); ++x, ++y) {
        if (x->first != y->first || !Same(x->second, y->second)) {
            return false;
        }
    }
    return true;
}

bool Same(const Key& a, const Key& b) {
    return a.has_value() == b.has_value() && (!a || Same(*a, *b));
}

// Compares one key with what it should be; the before dump is read once.
void Check(const std::string& name, const std::string& before, const Key& prior,
           const Key& expected, const std::string& runs, Tally& tally) {
    const std::string after = harness::DumpKey(kClasses, name.c_str());
    const bool unchanged = Same(expected, prior);
    tally.keysLeftovers += unchanged ? 0 : 1;
    if (after != before || !unchanged) {
        SCOPED_TRACE(name + ":" + Describe(prior) + runs);
        EXPECT_EQ(unchanged ? before : DumpOf(expected), after);
    }
    ++tally.keysTried;
    tally.keysExact += after == before ? 1 : 0;
    tally.stateExact = tally.stateExact && after == before;
}

TEST(AssociationRoundTripTest, EveryKeyComesBackFromItsRecord) {
    const unsigned seed = FromEnvironment("VEXLOR_ROUND_TRIP_SEED", kDefaultSeed);
    const int stateCount =
        static_cast<int>(FromEnvironment("VEXLOR_ROUND_TRIP_STATES", kDefaultStateCount));
    assoc::AssociationSandbox sandbox;
    harness::KeyGuard scratch(HKEY_CURRENT_USER, kScratchKey);
    harness::KeyGuard recovery(kClasses, ".rev");
    const std::vector<Extension> extensions = TableExtensions();
    const std::vector<std::string> volumes = assoc::VolumeExtensions();
    ASSERT_EQ(".vxa", extensions[kVxaRow].name);
    Generator generator(seed);
    int tried = 0;
    int exact = 0;
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (int number = 0; number < stateCount && !HasFailure(); ++number) {
        sandbox.Clear();
        const State state = generator.Make(extensions.size());
        std::vector<std::string> before;
        // The sandbox starts from none of these keys.
        for (size_t i = 0; i < extensions.size(); ++i) {
            if (state.extensions[i].key) {
                WriteNode(kClasses, extensions[i].name, *state.extensions[i].key);
            }
            if (state.extensions[i].userRecord) {
                WriteUserRecord(extensions[i].name, *state.extensions[i].userRecord);
            }
            before.push_back(harness::DumpKey(kClasses, extensions[i].name.c_str()));
        }
        for (size_t i = 0; i < volumes.size(); ++i) {
            const Key& key = state.volumes[i].key;
            if (key) {
                WriteNode(kClasses, volumes[i], *key);
            }
            before.push_back(key ? harness::DumpKey(kClasses, volumes[i].c_str()) : std::string());
        }
        Write(kClasses, ".rev", state.recovery.key);
        before.push_back(harness::DumpKey(kClasses, ".rev"));

        RunSetupsAndUninstall(state.runs);

        const std::string runs = "\n  state " + std::to_string(number) + Describe(state.runs);
        tally.stateExact = true;
        size_t at = 0;
        for (size_t i = 0; i < extensions.size(); ++i, ++at) {
            const Prior& prior = state.extensions[i];
            Check(extensions[i].name, before[at], prior.key,
                  Expected(prior, extensions[i].row, state.runs), runs, tally);
        }
        const Prior& vxa = state.extensions[kVxaRow];
        for (size_t i = 0; i < volumes.size(); ++i, ++at) {
            const Prior& prior = state.volumes[i];
            Check(volumes[i], before[at], prior.key, ExpectedVolume(prior, vxa, state.runs),
                  runs + "\n  .vxa:" + Describe(vxa.key), tally);
        }
        Check(".rev", before[at], state.recovery.key, ExpectedRecovery(state.recovery), runs,
              tally);
        ++tried;
        exact += tally.stateExact ? 1 : 0;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    printf(
        "round trip (%s family): seed %u, %d states tried, %d exact in every key; "
        "%d of %d keys exact, %d leftovers of Vexlor's handed back as listed; "
        "%.1f ms per state\n",
        WinNtMajorVersion() != 0 ? "NT" : "9x", seed, tried, exact, tally.keysExact,
        tally.keysTried, tally.keysLeftovers, tried > 0 ? milliseconds / tried : 0.0);
    EXPECT_EQ(stateCount, tried);
}

}  // namespace
