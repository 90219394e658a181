// The log that "/log" asks for, end to end: a full setup and the uninstall
// that follows, each change that the registry and the disk show found in it.
#include "e2e/touched_keys.h"
#include "e2e/uninstall_support.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "setup/setup_options.h"

namespace {

using harness::Installation;
using uninstall_test::Outcome;
using uninstall_test::RunProgram;
using uninstall_test::ScriptPlace;

// "2026-12-13 04:31:31  ": the time stamp and the two blanks after it.
const size_t kStampLength = 21;

std::string InstallationName(const char* what) {
    return std::string("log ") + what + " " + harness::FamilyName(harness::CurrentFamily());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool HasStamp(const std::string& line) {
    const char form[] = "dddd-dd-dd dd:dd:dd  ";
    if (line.size() < kStampLength) {
        return false;
    }
    for (size_t i = 0; i < kStampLength; ++i) {
        if (form[i] == 'd' ? !IsDigit(line[i]) : line[i] != form[i]) {
            return false;
        }
    }
    return true;
}

// The texts of the log's lines, each checked for its time stamp and its CR LF.
std::vector<std::string> LogLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string bytes = harness::ReadFileBytes(path);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a last line without CR LF: " << bytes.substr(start);
            break;
        }
        std::string line = bytes.substr(start, end - start);
        EXPECT_TRUE(HasStamp(line)) << line;
        EXPECT_EQ(std::string::npos, line.find('\n')) << line;
        lines.push_back(line.substr(line.size() < kStampLength ? line.size() : kStampLength));
        start = end + 2;
    }
    return lines;
}

class Log {
  public:
    explicit Log(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // True when a line reads words (padded to the log's column) then name.
    bool Has(const std::string& words, const std::string& name) const {
        return Find(words, name) != nullptr;
    }
    const std::string* Find(const std::string& words, const std::string& name) const {
        std::string padded = words;
        padded.resize(words.size() < 14 ? 14 : words.size(), ' ');
        std::string expected = padded + " " + name;
        for (const std::string& line : lines_) {
            if (line == expected) {
                return &line;
            }
        }
        return nullptr;
    }
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

std::string Dump(const Log& log) {
    std::string text;
    for (const std::string& line : log.Lines()) {
        text += line + "\n";
    }
    return text;
}

// The keys and values of a registry state, named as the log names them:
// "HKLM\Software\Classes\.zip\ShellNew" and "HKLM\Software\Classes\.zip\ShellNew [Data]"
// ("(default)" for the unnamed value), with the value's type and bytes.
using RegistryState = std::map<std::string, std::string>;

void AddDump(RegistryState& state, const std::string& prefix, const std::string& dump) {
    std::string key;
    size_t start = 0;
    while (start < dump.size()) {
        size_t end = dump.find('\n', start);
        std::string line = dump.substr(start, end - start);
        start = end == std::string::npos ? dump.size() : end + 1;
        if (line.size() >= 2 && line[0] == '[') {
            std::string relative = line.substr(1, line.size() - 2);
            key = relative.empty() ? prefix : prefix + "\\" + relative;
            state[key] = "";
        } else if (line.size() > 2 && line[0] == '"') {
            size_t close = line.find("\" = ");
            std::string name = line.substr(1, close - 1);
            state[key + " [" + (name.empty() ? "(default)" : name) + "]"] = line.substr(close);
        }
    }
}

RegistryState ReadRegistryState() {
    RegistryState state;
    for (const char* key : uninstall_test::kClassKeys) {
        AddDump(state, std::string("HKLM\\Software\\Classes\\") + key,
                harness::DumpKey(HKEY_CLASSES_ROOT, key));
    }
    for (const uninstall_test::Key& key : uninstall_test::kOtherKeys) {
        const char* root = key.root == HKEY_CURRENT_USER ? "HKCU\\" : "HKLM\\";
        harness::RegistryViewScope view(key.view);
        AddDump(state, root + std::string(key.path), harness::DumpKey(key.root, key.path));
    }
    return state;
}

bool IsValue(const std::string& entry) {
    return entry.back() == ']';
}

std::string KeyOf(const std::string& entry) {
    return IsValue(entry) ? entry.substr(0, entry.rfind(" [")) : entry;
}

// The log may name a key in other letters ("SOFTWARE" for "Software").
bool SameName(const std::string& a, const std::string& b) {
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

bool LogNamesKey(const Log& log, const char* words, const std::string& key, bool orAbove,
                 bool orBelow) {
    const std::string padded = std::string(words) + std::string(14 - strlen(words), ' ') + " ";
    for (const std::string& line : log.Lines()) {
        if (line.compare(0, padded.size(), padded) != 0) {
            continue;
        }
        std::string named = line.substr(padded.size());
        if (SameName(named, key) ||
            (orAbove && named.size() < key.size() && key[named.size()] == '\\' &&
             SameName(named, key.substr(0, named.size()))) ||
            (orBelow && key.size() < named.size() && named[key.size()] == '\\' &&
             SameName(key, named.substr(0, key.size())))) {
            return true;
        }
    }
    return false;
}

// Every key that went is deleted in the log, itself or with a key above it (a
// tree deleted at once); every value that went is deleted by itself or with its
// key; every key and value that came or changed has its line.
void ExpectChangesLogged(const RegistryState& before, const RegistryState& after, const Log& log) {
    for (const auto& entry : before) {
        if (after.count(entry.first) != 0) {
            continue;
        }
        if (!IsValue(entry.first)) {
            EXPECT_TRUE(LogNamesKey(log, "key deleted", entry.first, true, false))
                << entry.first << "\n"
                << Dump(log);
        } else {
            // Deleted by itself, or with its key (which may have been made anew).
            EXPECT_TRUE(LogNamesKey(log, "value deleted", entry.first, false, false) ||
                        LogNamesKey(log, "key deleted", KeyOf(entry.first), true, false))
                << entry.first << "\n"
                << Dump(log);
        }
    }
    for (const auto& entry : after) {
        auto old = before.find(entry.first);
        if (old != before.end() && old->second == entry.second) {
            continue;
        }
        if (!IsValue(entry.first)) {
            // Made by the key itself or with a key below it.
            EXPECT_TRUE(LogNamesKey(log, "key created", entry.first, false, true))
                << entry.first << "\n"
                << Dump(log);
        } else {
            EXPECT_TRUE(LogNamesKey(log, "value set", entry.first, false, false))
                << entry.first << "\n"
                << Dump(log);
        }
    }
}

// The position of the first line that begins with words, or the end.
size_t FirstLine(const Log& log, const std::string& words) {
    const std::vector<std::string>& lines = log.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(0, words.size(), words) == 0) {
            return i;
        }
    }
    return lines.size();
}

// Each root that the run changed is flushed after its last change and before
// the line at commit (its log's commit point): what went before reaches the
// disk first.
void ExpectFlushedBefore(const Log& log, const std::string& commit) {
    const std::vector<std::string>& lines = log.Lines();
    const size_t committed = FirstLine(log, commit);
    ASSERT_LT(committed, lines.size()) << "no line " << commit << "\n" << Dump(log);
    for (const char* root : {"HKCU", "HKLM"}) {
        SCOPED_TRACE(root);
        const std::string named = std::string(" ") + root + "\\";
        size_t lastChange = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(named) != std::string::npos) {
                lastChange = i;
            }
        }
        const size_t flushed = FirstLine(log, std::string("flushed        ") + root);
        EXPECT_LT(flushed, committed) << Dump(log);
        EXPECT_GT(flushed, lastChange) << Dump(log);
    }
}

// The lines of one run in a log that several runs appended to.
Log RunLines(const Log& log, int run) {
    std::vector<std::string> lines;
    int seen = 0;
    for (const std::string& line : log.Lines()) {
        if (line.compare(0, 7, "started") == 0) {
            ++seen;
        }
        if (seen == run) {
            lines.push_back(line);
        }
    }
    return Log(lines);
}

TEST(RunLogTest, NamesEveryChangeOfASetupAndItsUninstall) {
    auto guards = uninstall_test::GuardTouchedKeys();
    for (const char* key : uninstall_test::kOtherProgramsKeys) {
        harness::DeleteKeyTree(HKEY_CLASSES_ROOT, key);
    }
    uninstall_test::GiveKeysToOtherPrograms();
    harness::DeleteKeyTree(HKEY_CLASSES_ROOT, ".cab");

    Installation installation(InstallationName("full"));
    ScriptPlace place(installation, false);
    installation.WriteStubVexlor();
    installation.WriteFile("vxaext.dll", "MZ");
    installation.MakeFolder("Docs");
    installation.WriteFile("Docs\\readme.txt", "r");
    installation.WriteFile("Docs\\mine.txt", "the user's");
    installation.WriteList({"Vexlor.exe", "vxaext.dll", "vxanew.dat", "zipnew.dat", "Docs",
                            "Docs\\readme.txt", "gone.txt", "..\\..\\outside.txt", "uninstall.exe",
                            "Uninstall.lst"});
    SetupOptions options = {};
    for (int flag = 0; flag < kOptionCount; ++flag) {
        options.Flags[flag] = flag < kArchiveTypeCount || flag >= kDesktopShortcutFlag;
    }
    SaveSetupOptions(options);
    // Blanks and hyphens in the path, which must not count as switches.
    const std::string logFolder = installation.Root() + "\\my logs-1";
    ASSERT_TRUE(harness::MakeFolders(logFolder));
    const std::string logPath = logFolder + "\\vx -log.log";
    const std::string logSwitch = "/log=\"" + logPath + "\"";

    RegistryState beforeSetup = ReadRegistryState();
    Outcome setup =
        RunProgram(installation, "/setup /s " + logSwitch, IDYES, installation.Folder());
    ASSERT_TRUE(setup.ended);
    RegistryState afterSetup = ReadRegistryState();
    Outcome uninstall = RunProgram(installation, logSwitch + " /s");
    ASSERT_TRUE(uninstall.ended);
    EXPECT_EQ(1603u, uninstall.exitCode);
    RegistryState afterUninstall = ReadRegistryState();

    Log log(LogLines(logPath));
    Log setupLog = RunLines(log, 1);
    Log uninstallLog = RunLines(log, 2);
    ASSERT_FALSE(setupLog.Lines().empty());
    ASSERT_FALSE(uninstallLog.Lines().empty());
    EXPECT_EQ("exit code      0", setupLog.Lines().back());
    EXPECT_EQ("exit code      1603", uninstallLog.Lines().back());

    ExpectChangesLogged(beforeSetup, afterSetup, setupLog);
    EXPECT_TRUE(setupLog.Has("claimed", ".zip (previous owner: OtherZip.Archive)"))
        << Dump(setupLog);
    EXPECT_TRUE(setupLog.Has("claimed", ".cab (previous owner: none)")) << Dump(setupLog);
    EXPECT_TRUE(setupLog.Has("claimed", ".v05 (previous owner: OtherVolume.Part)"))
        << Dump(setupLog);
    const std::string group = uninstall_test::SetupGroup();
    // Written whole beside their places and moved in.
    for (const std::string& folder : {uninstall_test::SetupFolder(CSIDL_DESKTOPDIRECTORY),
                                      uninstall_test::SetupFolder(CSIDL_STARTMENU), group}) {
        const std::string link = folder + "\\Vexlor.lnk";
        const std::string beside = folder + "\\Vexlor.vxn";
        EXPECT_TRUE(setupLog.Has("file written", beside)) << link << "\n" << Dump(setupLog);
        EXPECT_TRUE(setupLog.Has("moved", beside + " -> " + link)) << link << "\n"
                                                                   << Dump(setupLog);
    }
    EXPECT_TRUE(setupLog.Has("folder created", group)) << Dump(setupLog);
    if (harness::CurrentFamily() == harness::Family::Nt) {
        const std::string beside = installation.PathOf("vxanew.vxn");
        EXPECT_TRUE(setupLog.Has("file created", beside)) << Dump(setupLog);
        EXPECT_TRUE(setupLog.Has("file written", beside)) << Dump(setupLog);
        EXPECT_TRUE(setupLog.Has("moved", beside + " -> " + installation.PathOf("vxanew.dat")))
            << Dump(setupLog);
    }
    ExpectFlushedBefore(setupLog, "exit code");

    ExpectChangesLogged(afterSetup, afterUninstall, uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("handed back", ".zip to OtherZip.Archive")) << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("handed back", ".cab to none")) << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("file deleted", group + "\\Vexlor.lnk")) << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("folder removed", group)) << Dump(uninstallLog);
    for (const char* name : {"Vexlor.exe", "vxaext.dll", "Docs\\readme.txt"}) {
        EXPECT_TRUE(uninstallLog.Has("file deleted", installation.PathOf(name)))
            << name << "\n"
            << Dump(uninstallLog);
        EXPECT_FALSE(installation.Exists(name)) << name;
    }
    EXPECT_TRUE(uninstallLog.Has("missing", installation.PathOf("gone.txt"))) << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("stays", installation.PathOf("Docs") + " (error 145)"))
        << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has(
        "skipped", "..\\..\\outside.txt (outside the installation folder, or too long)"))
        << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("file written", place.ScriptPath())) << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("script started", place.ScriptPath())) << Dump(uninstallLog);
    EXPECT_TRUE(uninstallLog.Has("file deleted", installation.PathOf("Uninstall.lst")))
        << Dump(uninstallLog);
    ExpectFlushedBefore(uninstallLog, "script started");
}

struct PlaceCase {
    const char* name;
    const char* logSwitch;  // "<root>" stands for the installation's root
    bool logInTempFolder;
    // A hard link of the default log's name to a file of another party waits
    // in the temp folder, as any user could put it into the shared one.
    bool linkPlanted;
};

// The log goes to the temp folder by default: on the NT family the Windows
// folder's, which the user's side cannot point elsewhere, and never through a
// link found there. One that cannot be opened is no reason to stop: the
// uninstall does its work all the same.
TEST(RunLogTest, PlacesOfTheLog) {
    const PlaceCase cases[] = {
        {"default place", "/log", true, false},
        {"a link at the default place", "/log", false, true},
        {"a folder that does not exist", "/log=\"<root>\\no-such\\x.log\"", false, false},
        {"a folder as the log", "/log=\"<root>\"", false, false},
    };
    const bool nt = harness::CurrentFamily() == harness::Family::Nt;
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation(InstallationName("place"));
        ScriptPlace place(installation, false);
        const std::string defaultLog =
            (nt ? uninstall_test::WindowsTempFolder() : place.TempFolder()) +
            "\\Vexlor uninstall.log";
        DeleteFileA(defaultLog.c_str());
        const std::string victim = installation.Root() + "\\victim.txt";
        const std::string victimBytes = "another party's file\r\n";
        if (c.linkPlanted) {
            ASSERT_TRUE(harness::WriteFileBytes(victim, victimBytes));
            ASSERT_TRUE(CreateHardLinkA(defaultLog.c_str(), victim.c_str(), nullptr));
        }
        installation.WriteStubVexlor();
        installation.WriteList({"Vexlor.exe", "uninstall.exe", "Uninstall.lst"});
        std::string logSwitch = c.logSwitch;
        size_t root = logSwitch.find("<root>");
        if (root != std::string::npos) {
            logSwitch.replace(root, 6, installation.Root());
        }

        Outcome outcome = RunProgram(installation, "/s " + logSwitch);
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(0u, outcome.exitCode);
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_FALSE(installation.Exists("Vexlor.exe"));
        EXPECT_EQ(c.logInTempFolder || c.linkPlanted, harness::PathExists(defaultLog));
        if (c.logInTempFolder) {
            Log log(LogLines(defaultLog));
            ASSERT_FALSE(log.Lines().empty());
            EXPECT_EQ("exit code      0", log.Lines().back());
        }
        if (c.linkPlanted) {
            EXPECT_EQ(victimBytes, harness::ReadFileBytes(victim));
        }
        DeleteFileA(defaultLog.c_str());
    }
}

}  // namespace
