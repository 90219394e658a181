// Takes every archive extension over from many random previous owners and
// hands it back: each key must come back as it was, to the byte, except for
// what handing back cannot know (listed at Expected below).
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
#include <utility>
#include <vector>

namespace {

const HKEY kClasses = HKEY_CLASSES_ROOT;
const int kStateCount = 1000;
const unsigned kDefaultSeed = 20261212;
// Where the expected form of a key is written to be dumped like the real one.
const char kScratchKey[] = "Software\\VexlorRoundTripScratch";
const int kNullFileReadSize = 10;

enum class Owner { NoKey, Other, OtherWithoutDefault, Vexlor };
enum class NewMenu { None, FileName, NullFile };

// One extension before setup. Vexlor's own leftovers carry no "Content Type"
// and no New menu entry: an association of Vexlor's removes the one and its
// New menu entry is its own.
struct PriorState {
    Owner owner = Owner::NoKey;
    std::string progId;
    std::string contentType;  // empty: none
    NewMenu newMenu = NewMenu::None;
    std::string newMenuText;
    bool extras = false;  // a value and a subkey that no one of Vexlor touches
};

using Values = std::vector<std::pair<std::string, std::string>>;  // REG_SZ values

struct KeyModel {
    bool exists = false;
    std::optional<std::string> defaultValue;
    std::string contentType;
    bool extras = false;
    std::optional<Values> shellNew;
    bool operator==(const KeyModel& o) const {
        return exists == o.exists && defaultValue == o.defaultValue &&
               contentType == o.contentType && extras == o.extras && shellNew == o.shellNew;
    }
};

struct SetupRun {
    SetupOptions options;
};

struct Extension {
    std::string name;
    int row;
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

// ---- random prior states and runs ------------------------------------------

class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    PriorState State() {
        PriorState state;
        state.owner = static_cast<Owner>(Below(4));
        if (state.owner == Owner::NoKey) {
            return state;
        }
        state.extras = Below(2) == 0;
        if (state.owner == Owner::Vexlor) {
            state.progId = MixCase(Below(2) == 0 ? "Vexlor" : "Vexlor.ZIP");
            return state;
        }
        if (state.owner == Owner::Other) {
            state.progId = "Other" + std::to_string(Below(1000)) + ".Archive";
        }
        if (Below(2) == 0) {
            state.contentType = "application/x-other-" + std::to_string(Below(100));
        }
        state.newMenu = static_cast<NewMenu>(Below(3));
        if (state.newMenu == NewMenu::FileName) {
            state.newMenuText = "C:\\Templates\\new" + std::to_string(Below(100)) + ".dat";
        } else if (state.newMenu == NewMenu::NullFile) {
            // Up to 12 characters: some do not fit the 10 bytes they are read into.
            state.newMenuText = std::string(Below(13), 'n');
        }
        return state;
    }

    std::vector<SetupRun> Runs() {
        std::vector<SetupRun> runs(1 + Below(3));
        for (SetupRun& run : runs) {
            run.options = {};
            for (int row = 0; row < kArchiveTypeCount; ++row) {
                run.options.Flags[row] = Below(2);
            }
            run.options.Flags[kShellExtensionFlag] = Below(2);
        }
        return runs;
    }

  private:
    unsigned char Below(unsigned limit) {
        return static_cast<unsigned char>(
            std::uniform_int_distribution<unsigned>(0, limit - 1)(random_));
    }

    std::string MixCase(std::string text) {
        for (char& c : text) {
            c = Below(2) == 0 ? static_cast<char>(toupper(c)) : static_cast<char>(tolower(c));
        }
        return text;
    }

    std::mt19937 random_;
};

// ---- the registry side -----------------------------------------------------

KeyModel PriorModel(const PriorState& state) {
    KeyModel model;
    model.exists = state.owner != Owner::NoKey;
    if (!model.exists) {
        return model;
    }
    if (state.owner == Owner::Other || state.owner == Owner::Vexlor) {
        model.defaultValue = state.progId;
    }
    model.contentType = state.contentType;
    model.extras = state.extras;
    if (state.newMenu == NewMenu::FileName) {
        model.shellNew = Values{{"FileName", state.newMenuText}};
    } else if (state.newMenu == NewMenu::NullFile) {
        model.shellNew = Values{{"NullFile", state.newMenuText}};
    }
    return model;
}

void Write(HKEY root, const std::string& key, const KeyModel& model) {
    harness::DeleteKeyTree(root, key.c_str());
    if (!model.exists) {
        return;
    }
    assoc::PutKey(root, key);
    if (model.defaultValue) {
        assoc::PutText(root, key, "", *model.defaultValue);
    }
    if (!model.contentType.empty()) {
        assoc::PutText(root, key, "Content Type", model.contentType);
    }
    if (model.extras) {
        assoc::PutText(root, key, "PerceivedType", "compressed");
        assoc::PutText(root, key + "\\OpenWithProgids", "Other.Viewer", "");
    }
    if (model.shellNew) {
        assoc::PutKey(root, key + "\\ShellNew");
        for (const auto& value : *model.shellNew) {
            assoc::PutText(root, key + "\\ShellNew", value.first.c_str(), value.second);
        }
    }
}

// The model as harness::DumpKey shows a key that holds it.
std::string DumpOf(const KeyModel& model) {
    const std::string key = std::string(kScratchKey) + "\\key";
    Write(HKEY_CURRENT_USER, key, model);
    return harness::DumpKey(HKEY_CURRENT_USER, key.c_str());
}

// ---- what comes back -------------------------------------------------------

bool AnyRun(const std::vector<SetupRun>& runs, int row, bool withExplorer) {
    for (const SetupRun& run : runs) {
        if (run.options.Flags[row] && (!withExplorer || run.options.Flags[kShellExtensionFlag])) {
            return true;
        }
    }
    return false;
}

// The prior state, except for what the previous-owner record does not keep:
// - an existing key without a default value comes back with an empty one;
// - an extension that pointed at Vexlor already comes back with an empty default value;
// - a "NullFile" that fits its read comes back empty;
// - once Vexlor's New menu entry replaced the one of ".vxa" or ".zip", the entry
//   holds only what the record kept: the "FileName", an empty "NullFile", or nothing.
KeyModel Expected(const PriorState& state, int row, const std::vector<SetupRun>& runs) {
    KeyModel model = PriorModel(state);
    const bool vexlors = state.owner == Owner::Vexlor;
    if (!model.exists || (!vexlors && !AnyRun(runs, row, false))) {
        return model;
    }
    model.defaultValue = state.owner == Owner::Other ? state.progId : "";
    const bool nullFileKept = !vexlors && state.newMenu == NewMenu::NullFile &&
                              state.newMenuText.size() < static_cast<size_t>(kNullFileReadSize);
    if (nullFileKept) {
        model.shellNew = Values{{"NullFile", ""}};
    }
    const bool newMenuReplaced = row < 2 && AnyRun(runs, row, true);
    if (newMenuReplaced && !nullFileKept) {
        bool fileNameKept = !vexlors && state.newMenu == NewMenu::FileName;
        model.shellNew = fileNameKept ? Values{{"FileName", state.newMenuText}} : Values{};
    }
    return model;
}

// The volume extensions take the previous owner of ".vxa", or lose their keys.
KeyModel ExpectedVolume(const PriorState& vxa, const std::vector<SetupRun>& runs) {
    KeyModel model;
    if (vxa.owner == Owner::Other && AnyRun(runs, 0, false)) {
        model.exists = true;
        model.defaultValue = vxa.progId;
        model.contentType = vxa.contentType;
    }
    return model;
}

// ---- failure messages ------------------------------------------------------

const char* const kOwnerNames[] = {"no key", "other owner", "key without default value",
                                   "Vexlor already"};
const char* const kNewMenuNames[] = {"no New menu entry", "FileName", "NullFile"};

std::string Describe(const PriorState& state) {
    std::string text = kOwnerNames[static_cast<int>(state.owner)];
    if (!state.progId.empty()) {
        text += " \"" + state.progId + "\"";
    }
    if (!state.contentType.empty()) {
        text += ", Content Type \"" + state.contentType + "\"";
    }
    if (state.owner != Owner::NoKey) {
        text += std::string(", ") + kNewMenuNames[static_cast<int>(state.newMenu)];
    }
    if (state.newMenu != NewMenu::None) {
        text += " \"" + state.newMenuText + "\"";
    }
    return text + (state.extras ? ", with extras" : "");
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
    return text + "\n  then every flag off";
}

unsigned Seed() {
    const char* text = getenv("VEXLOR_ROUND_TRIP_SEED");
    return text != nullptr ? static_cast<unsigned>(strtoul(text, nullptr, 10)) : kDefaultSeed;
}

// ---- the test --------------------------------------------------------------

TEST(AssociationRoundTripTest, EveryExtensionComesBackFromItsRecord) {
    const unsigned seed = Seed();
    assoc::AssociationSandbox sandbox;
    harness::KeyGuard scratch(HKEY_CURRENT_USER, kScratchKey);
    const std::vector<Extension> extensions = TableExtensions();
    const std::vector<std::string> volumes = assoc::VolumeExtensions();
    ASSERT_EQ(".vxa", extensions[0].name);
    Generator generator(seed);
    int tried = 0;
    int exact = 0;
    int keysTried = 0;
    int keysExact = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int number = 0; number < kStateCount && !HasFailure(); ++number) {
        sandbox.Clear();
        std::vector<PriorState> states;
        std::vector<std::string> before;
        for (const Extension& extension : extensions) {
            states.push_back(generator.State());
            Write(kClasses, extension.name, PriorModel(states.back()));
            before.push_back(harness::DumpKey(kClasses, extension.name.c_str()));
        }
        const std::vector<SetupRun> runs = generator.Runs();
        for (const SetupRun& run : runs) {
            ApplyAssociations(run.options);
        }
        ApplyAssociations(SetupOptions{});

        bool same = true;
        for (size_t i = 0; i < extensions.size(); ++i) {
            SCOPED_TRACE("state " + std::to_string(number) + ", " + extensions[i].name + ": " +
                         Describe(states[i]) + Describe(runs));
            const std::string after = harness::DumpKey(kClasses, extensions[i].name.c_str());
            const KeyModel expected = Expected(states[i], extensions[i].row, runs);
            EXPECT_EQ(expected == PriorModel(states[i]) ? before[i] : DumpOf(expected), after);
            same = same && after == before[i];
            ++keysTried;
            keysExact += after == before[i] ? 1 : 0;
        }
        const std::string volume = DumpOf(ExpectedVolume(states[0], runs));
        for (const std::string& name : volumes) {
            SCOPED_TRACE("state " + std::to_string(number) + ", " + name +
                         " after .vxa: " + Describe(states[0]) + Describe(runs));
            const std::string after = harness::DumpKey(kClasses, name.c_str());
            EXPECT_EQ(volume, after);
            same = same && after.empty();
        }
        ++tried;
        exact += same ? 1 : 0;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    printf(
        "round trip (%s family): seed %u, %d states tried, %d exact in every key "
        "(%d of %d extension keys exact); %.1f ms per state\n",
        WinNtMajorVersion() != 0 ? "NT" : "9x", seed, tried, exact, keysExact, keysTried,
        tried > 0 ? milliseconds / tried : 0.0);
    EXPECT_EQ(kStateCount, tried);
}

}  // namespace
