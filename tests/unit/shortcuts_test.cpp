#include "lang/language_library.h"
#include "resources/resource_ids.h"
#include "setup/shortcuts.h"
#include "support/run_log.h"
#include "support/system.h"
#include "support/text.h"

#include <gtest/gtest.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"

namespace {

// A text of the source in the ANSI code page the program works in.
std::string Ansi(const char* utf8) {
    wchar_t wide[kPathSize];
    char narrow[kPathSize];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, kPathSize);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, kPathSize, nullptr, nullptr);
    return narrow;
}

std::wstring Wide(const std::string& ansi) {
    wchar_t wide[kPathSize];
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide, kPathSize);
    return wide;
}

// A file in the folder of this test program, which stands for the installation.
std::string Beside(const char* name) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string module(path, length);
    return module.substr(0, module.rfind('\\') + 1) + name;
}

// Empty when the folder cannot be located.
std::string SpecialFolder(int folder) {
    char path[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, path, folder, FALSE)) {
        return "";
    }
    return path;
}

std::string Description() {
    return Ansi(u8"处理 VXA、ZIP 和其他压缩格式");
}

struct Link {
    bool loaded = false;
    std::string target;
    std::string description;
};

Link ReadLink(const std::string& path) {
    Link link;
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink)))) {
        return link;
    }
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        if (SUCCEEDED(file->Load(wide, STGM_READ))) {
            char text[kPathSize] = "";
            shellLink->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
            link.target = text;
            text[0] = '\0';
            shellLink->GetDescription(text, MAX_PATH);
            link.description = text;
            link.loaded = true;
        }
        file->Release();
    }
    shellLink->Release();
    return link;
}

void ExpectLink(const std::string& path, const std::string& target) {
    SCOPED_TRACE(path);
    Link link = ReadLink(path);
    ASSERT_TRUE(link.loaded);
    EXPECT_EQ(target, link.target);
    EXPECT_EQ(Description(), link.description);
}

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return "<missing>";
    }
    char buffer[256];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.append(buffer, count);
    }
    fclose(file);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

SetupOptions Options(bool desktop, bool startMenu, bool group) {
    SetupOptions options = {};
    options.Flags[kDesktopShortcutFlag] = desktop ? 1 : 0;
    options.Flags[kStartMenuShortcutFlag] = startMenu ? 1 : 0;
    options.Flags[kProgramGroupFlag] = group ? 1 : 0;
    return options;
}

std::string HelpLinkName() {
    return Ansi(u8"Vexlor 中文帮助.lnk");
}

std::string ManualLinkName() {
    return Ansi(u8"控制台 VXA 中文手册.lnk");
}

std::string TempFolder() {
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return path;
}

// Files and folders in folder.
int CountEntries(const std::string& folder) {
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    do {
        count += strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// Tolerates a missing folder; an empty path (a folder not located) is passed over.
void DeleteTree(const std::string& path) {
    if (path.empty()) {
        return;
    }
    std::vector<char> list(path.begin(), path.end());
    list.push_back('\0');
    list.push_back('\0');
    SHFILEOPSTRUCTA operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.data();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    SHFileOperationA(&operation);
}

bool IsNt() {
    return harness::CurrentFamily() == harness::Family::Nt;
}

// A folder of the user's, and the one of all users that the NT family's setup
// writes in its place.
struct FolderPair {
    int user;
    int common;
};

const FolderPair kDesktop = {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY};
const FolderPair kStartMenu = {CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU};
const FolderPair kPrograms = {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS};

// Where the setup writes: the folders of all users on the NT family, the user's
// own on the 9x family. Empty when the folder cannot be located.
std::string SetupFolder(const FolderPair& folders) {
    return SpecialFolder(IsNt() ? folders.common : folders.user);
}

// The other folder of the pair, which the setup never writes in.
std::string OtherFolder(const FolderPair& folders) {
    return SpecialFolder(IsNt() ? folders.user : folders.common);
}

// Removes afterwards the shortcuts and groups a test made, in the user's folders
// and in those of all users, and what a write left beside a shortcut; the
// prefix has none of them.
class ShortcutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        OleInitialize(nullptr);
        desktopLink_ = SetupFolder(kDesktop) + "\\Vexlor.lnk";
        startMenuLink_ = SetupFolder(kStartMenu) + "\\Vexlor.lnk";
        programs_ = SetupFolder(kPrograms);
        group_ = programs_ + "\\Vexlor";
        for (const FolderPair* pair : {&kDesktop, &kStartMenu, &kPrograms}) {
            const std::string other = OtherFolder(*pair);
            if (other.empty()) {
                continue;
            }
            const char* name = pair == &kPrograms ? "\\Vexlor" : "\\Vexlor.lnk";
            otherPlaces_.push_back(other + name);
        }
        for (const std::string& place : AllPlaces()) {
            ASSERT_FALSE(FileExists(place.c_str())) << place;
        }
    }
    void TearDown() override {
        for (const std::string& place : AllPlaces()) {
            DeleteTree(place);
        }
        OleUninitialize();
    }

    // Every place that a test may have filled, those beside the shortcuts too.
    std::vector<std::string> AllPlaces() const {
        std::vector<std::string> places;
        for (const FolderPair* pair : {&kDesktop, &kStartMenu}) {
            for (const std::string& folder : {SetupFolder(*pair), OtherFolder(*pair)}) {
                for (const char* name : {"\\Vexlor.lnk", "\\Vexlor.vxn", "\\Vexlor.vxo"}) {
                    if (!folder.empty()) {
                        places.push_back(folder + name);
                    }
                }
            }
        }
        places.push_back(group_);
        if (!OtherFolder(kPrograms).empty()) {
            places.push_back(OtherFolder(kPrograms) + "\\Vexlor");
        }
        return places;
    }

    void ExpectGroup(const std::string& group) {
        ExpectLink(group + "\\Vexlor.lnk", Beside("Vexlor.exe"));
        ExpectLink(group + "\\" + HelpLinkName(), Beside("Vexlor.hlp"));
        ExpectLink(group + "\\" + ManualLinkName(), Beside("Vxa.txt"));
    }

    void ExpectNothingInTheOtherPlaces() {
        for (const std::string& place : otherPlaces_) {
            EXPECT_FALSE(FileExists(place.c_str())) << place;
        }
    }

    std::string desktopLink_;
    std::string startMenuLink_;
    std::string programs_;
    std::string group_;
    // The other folders' shortcuts and group: on the NT family the user's own.
    std::vector<std::string> otherPlaces_;
};

TEST_F(ShortcutsTest, AllOnMakesEveryShortcut) {
    ApplyShortcuts(Options(true, true, true), nullptr);

    ExpectLink(desktopLink_, Beside("Vexlor.exe"));
    ExpectLink(startMenuLink_, Beside("Vexlor.exe"));
    ExpectGroup(group_);
    ExpectNothingInTheOtherPlaces();
}

TEST_F(ShortcutsTest, ProgramToStartHoldsTheGroupOnlyWhenTheGroupIsMade) {
    struct Case {
        const char* name;
        SetupOptions options;
        bool groupStored;
    };
    const Case cases[] = {
        {"group on", Options(false, false, true), true},
        {"everything on", Options(true, true, true), true},
        {"group off", Options(true, true, false), false},
        {"all off", Options(false, false, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char programToStart[kPathSize] = "untouched";
        ApplyShortcuts(c.options, programToStart);
        EXPECT_EQ(c.groupStored ? group_ : std::string("untouched"), programToStart);
    }
}

TEST_F(ShortcutsTest, ExistingDesktopLinkKeptWhileStartMenuLinkIsRewritten) {
    const std::string userBytes = "the user's own shortcut";
    WriteFileBytes(desktopLink_, userBytes);
    WriteFileBytes(startMenuLink_, userBytes);

    ApplyShortcuts(Options(true, true, false), nullptr);

    EXPECT_EQ(userBytes, ReadFileBytes(desktopLink_));
    ExpectLink(startMenuLink_, Beside("Vexlor.exe"));
}

TEST_F(ShortcutsTest, OffRemovesShortcutsAndGroups) {
    ApplyShortcuts(Options(true, true, true), nullptr);

    char programToStart[kPathSize] = "";
    ApplyShortcuts(Options(false, false, false), programToStart);

    for (const std::string& place : AllPlaces()) {
        EXPECT_FALSE(FileExists(place.c_str())) << place;
    }
    EXPECT_STREQ("", programToStart);
}

TEST_F(ShortcutsTest, OffKeepsWhatTheUserPutIntoTheGroup) {
    ApplyShortcuts(Options(false, false, true), nullptr);
    WriteFileBytes(group_ + "\\notes.txt", "kept by the user");
    ASSERT_TRUE(CreateDirectoryA((group_ + "\\more").c_str(), nullptr));
    WriteFileBytes(group_ + "\\more\\deeper.txt", "deeper");

    ApplyShortcuts(Options(false, false, false), nullptr);

    EXPECT_EQ("kept by the user", ReadFileBytes(group_ + "\\notes.txt"));
    EXPECT_EQ("deeper", ReadFileBytes(group_ + "\\more\\deeper.txt"));
    EXPECT_EQ(2, CountEntries(group_)) << "the program's own shortcuts are gone";
    ExpectNothingInTheOtherPlaces();
}

TEST_F(ShortcutsTest, OffWithNothingThereCreatesNothing) {
    ApplyShortcuts(Options(false, false, false), nullptr);

    for (const std::string& place : AllPlaces()) {
        EXPECT_FALSE(FileExists(place.c_str())) << place;
    }
}

// What an earlier version made in the user's own folders, and what its cut-off
// writes left there: each file holds its own name.
class EarlierVersion {
  public:
    explicit EarlierVersion(bool userFileInGroup)
        : desktop_(SpecialFolder(CSIDL_DESKTOPDIRECTORY)),
          startMenu_(SpecialFolder(CSIDL_STARTMENU)),
          group_(SpecialFolder(CSIDL_PROGRAMS) + "\\Vexlor") {
        EXPECT_TRUE(CreateDirectoryA(group_.c_str(), nullptr)) << group_;
        entries_ = {
            {"desktop link", desktop_ + "\\Vexlor.lnk"},
            {"desktop piece", desktop_ + "\\Vexlor.vxn"},
            // A recovery would put it back in place as "Vexlor.lnk".
            {"start menu link moved aside", startMenu_ + "\\Vexlor.vxo"},
            {"group link", group_ + "\\Vexlor.lnk"},
            {"group help", group_ + "\\" + HelpLinkName()},
            {"group manual", group_ + "\\" + ManualLinkName()},
            {"group piece", group_ + "\\Vexlor.vxn"},
        };
        if (userFileInGroup) {
            entries_.push_back({"user's file in the group", group_ + "\\notes.txt"});
        }
        for (const auto& entry : entries_) {
            WriteFileBytes(entry.second, entry.first);
        }
    }

    // What the user's folders hold of Vexlor's: each entry as laid out by its
    // name, "group" for the group's folder, and anything else by its path.
    std::set<std::string> Found() const {
        std::set<std::string> found;
        for (const std::string& pattern :
             {desktop_ + "\\Vexlor*", startMenu_ + "\\Vexlor*", group_, group_ + "\\*"}) {
            WIN32_FIND_DATAA entry;
            HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
            for (bool more = search != INVALID_HANDLE_VALUE; more;
                 more = FindNextFileA(search, &entry)) {
                const std::string name = entry.cFileName;
                if (name != "." && name != "..") {
                    found.insert(NameOf(pattern.substr(0, pattern.rfind('\\') + 1) + name));
                }
            }
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
            }
        }
        return found;
    }

    // The lines of the log that name a change in the user's folders other than
    // a deletion.
    std::vector<std::string> Writes(const std::string& log) const {
        std::vector<std::string> writes;
        const std::string text = ReadFileBytes(log);
        for (size_t start = 0, end = 0; start < text.size(); start = end + 2) {
            end = text.find("\r\n", start);
            const std::string line = text.substr(start, end - start);
            const bool inUsersFolders = line.find(desktop_ + "\\") != std::string::npos ||
                                        line.find(startMenu_ + "\\") != std::string::npos;
            const bool deletion = line.find("  file deleted ") != std::string::npos ||
                                  line.find("  folder removed ") != std::string::npos;
            if (inUsersFolders && !deletion) {
                writes.push_back(line);
            }
        }
        return writes;
    }

  private:
    std::string NameOf(const std::string& path) const {
        if (path == group_) {
            return "group";
        }
        for (const auto& entry : entries_) {
            if (entry.second == path && ReadFileBytes(path) == entry.first) {
                return entry.first;
            }
        }
        return path;
    }

    std::string desktop_;
    std::string startMenu_;
    std::string group_;
    std::vector<std::pair<std::string, std::string>> entries_;  // name, path
};

// On the NT family the setup writes nothing in the user's own folders: with a
// choice on, an earlier version's entries stay as they are; with it off (and
// in the uninstall, with every choice off) they go, each as itself, and
// nothing is moved back into their place. The user's own file keeps the group.
TEST_F(ShortcutsTest, AnEarlierVersionsEntriesInTheUsersFoldersGoOnlyWithTheirChoiceOff) {
    if (!IsNt()) {
        GTEST_SKIP() << "the 9x family's setup writes in the user's folders";
    }
    struct Case {
        const char* name;
        SetupOptions options;
        bool userFileInGroup;
        std::set<std::string> found;
    };
    const Case cases[] = {
        {"every choice on",
         Options(true, true, true),
         false,
         {"group", "desktop link", "desktop piece", "start menu link moved aside", "group link",
          "group help", "group manual", "group piece"}},
        {"every choice off", Options(false, false, false), false, {}},
        {"desktop off",
         Options(false, true, true),
         false,
         {"group", "start menu link moved aside", "group link", "group help", "group manual",
          "group piece"}},
        {"start menu off",
         Options(true, false, true),
         false,
         {"group", "desktop link", "desktop piece", "group link", "group help", "group manual",
          "group piece"}},
        {"group off",
         Options(true, true, false),
         false,
         {"desktop link", "desktop piece", "start menu link moved aside"}},
        {"every choice off, the user's file in the group",
         Options(false, false, false),
         true,
         {"group", "user's file in the group"}},
    };
    const std::string log = TempFolder() + "earlier version.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(log.c_str());
        EarlierVersion earlier(c.userFileInGroup);
        ASSERT_TRUE(OpenRunLog(log.c_str()));
        ApplyShortcuts(c.options, nullptr);
        CloseRunLog();

        EXPECT_EQ(c.found, earlier.Found());
        EXPECT_EQ(std::vector<std::string>(), earlier.Writes(log));
        for (const std::string& place : AllPlaces()) {
            DeleteTree(place);
        }
    }
    DeleteFileA(log.c_str());
}

// Messages 5102 and 5103 in another language: a copy of this test program whose
// string table holds only them, loaded as data in place of a language library.
class TranslatedTitles {
  public:
    TranslatedTitles(const std::wstring& help, const std::wstring& manual) {
        path_ = TempFolder() + "translated_titles.exe";
        char program[kPathSize];
        GetProgramPath(program, kPathSize);
        EXPECT_TRUE(CopyFileA(program, path_.c_str(), FALSE)) << "error " << GetLastError();
        // The block of messages 5088 to 5103: a counted text each, 5102 and 5103 last.
        std::vector<WORD> block;
        const std::wstring* texts[16] = {};
        texts[MSG_HELP_TITLE % 16] = &help;
        texts[MSG_MANUAL_TITLE % 16] = &manual;
        for (const std::wstring* text : texts) {
            block.push_back(text != nullptr ? static_cast<WORD>(text->size()) : 0);
            if (text != nullptr) {
                block.insert(block.end(), text->begin(), text->end());
            }
        }
        HANDLE update = BeginUpdateResourceA(path_.c_str(), TRUE);
        EXPECT_NE(nullptr, update) << "error " << GetLastError();
        UpdateResourceA(update, RT_STRING, MAKEINTRESOURCEA(MSG_HELP_TITLE / 16 + 1),
                        MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), block.data(),
                        static_cast<DWORD>(block.size() * sizeof(WORD)));
        EXPECT_TRUE(EndUpdateResourceA(update, FALSE)) << "error " << GetLastError();
        module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        EXPECT_NE(nullptr, module_) << "error " << GetLastError();
        previous_ = ResourceModule;
        ResourceModule = module_;
    }
    ~TranslatedTitles() {
        ResourceModule = previous_;
        FreeLibrary(module_);
        DeleteFileA(path_.c_str());
    }

  private:
    std::string path_;
    HMODULE module_ = nullptr;
    HINSTANCE previous_ = nullptr;
};

TEST_F(ShortcutsTest, TranslatedTitleThatCannotNameAFileLeavesOnlyThatShortcutOut) {
    struct Case {
        const char* name;
        std::wstring help;
        std::wstring manual;
        const char* helpLink;    // UTF-8; null: not made
        const char* manualLink;  // UTF-8; null: not made
    };
    const Case cases[] = {
        {"translated", L"Vexlor Help", L"VXA Manual", u8"Vexlor Help.lnk", u8"VXA Manual.lnk"},
        // In code page 936 their second bytes are a bar and a backslash.
        {"double-byte with separator bytes", L"億乗 帮助", L"手册", u8"億乗 帮助.lnk",
         u8"手册.lnk"},
        {"question mark", L"Help?", L"Manual", nullptr, u8"Manual.lnk"},
        {"colon and angle brackets", L"Help", L"<VXA>: manual", u8"Help.lnk", nullptr},
        {"leads out of the group", L"..\\Vexlor Help", L"Manual", nullptr, u8"Manual.lnk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TranslatedTitles titles(c.help, c.manual);
            ApplyShortcuts(Options(false, false, true), nullptr);
        }
        ExpectLink(group_ + "\\Vexlor.lnk", Beside("Vexlor.exe"));
        if (c.helpLink != nullptr) {
            ExpectLink(group_ + "\\" + Ansi(c.helpLink), Beside("Vexlor.hlp"));
        }
        if (c.manualLink != nullptr) {
            ExpectLink(group_ + "\\" + Ansi(c.manualLink), Beside("Vxa.txt"));
        }
        EXPECT_EQ(1 + (c.helpLink != nullptr) + (c.manualLink != nullptr), CountEntries(group_));
        EXPECT_FALSE(FileExists((programs_ + "\\Vexlor Help.lnk").c_str()));
        DeleteTree(group_);
    }
}

// Shortcuts named in a language that is no longer loaded cannot be told from
// the user's own files: they stay, and so does the folder.
TEST_F(ShortcutsTest, ShortcutsNamedInAnotherLanguageStay) {
    {
        TranslatedTitles titles(L"Vexlor Help", L"VXA Manual");
        ApplyShortcuts(Options(false, false, true), nullptr);
    }
    ApplyShortcuts(Options(false, false, false), nullptr);

    EXPECT_FALSE(FileExists((group_ + "\\Vexlor.lnk").c_str()));
    ExpectLink(group_ + "\\Vexlor Help.lnk", Beside("Vexlor.hlp"));
    ExpectLink(group_ + "\\VXA Manual.lnk", Beside("Vxa.txt"));
    EXPECT_EQ(2, CountEntries(group_));
}

// Link paths measured in the wide characters the shell saves them with.
TEST_F(ShortcutsTest, LinkPathLongerThanTheShellLimitIsNotSaved) {
    struct Case {
        const char* name;
        std::string fileName;  // in the temp folder
        bool saved;
    };
    const std::string temp = TempFolder();
    const std::string ideograph = Ansi(u8"档");
    auto filler = [&](size_t characters, const std::string& unit) {
        std::string text;
        for (size_t i = 0; i < characters; ++i) {
            text += unit;
        }
        return text;
    };
    const size_t fit = MAX_PATH - 1 - temp.size() - 4;  // the longest name before ".lnk"
    // A few double-byte characters make the path longer in bytes than in characters;
    // few, as the host's file system takes names of at most 255 bytes of UTF-8.
    const size_t ideographs = 7;
    const std::string mixed = filler(ideographs, ideograph);
    const Case cases[] = {
        {"259 characters", filler(fit, "a") + ".lnk", true},
        {"260 characters", filler(fit + 1, "a") + ".lnk", false},
        {"double-byte, 259 characters", mixed + filler(fit - ideographs, "a") + ".lnk", true},
        {"double-byte, 260 characters", mixed + filler(fit + 1 - ideographs, "a") + ".lnk", false},
        {"far too long", filler(600, "b") + ".lnk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string linkPath = temp + c.fileName;
        EXPECT_EQ(c.saved, CreateShortcut(Beside("Vexlor.exe").c_str(), linkPath.c_str(),
                                          Description().c_str()));
        // Wide: a double-byte name of this length does not fit the ANSI find record.
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((Wide(temp) + L"*.lnk").c_str(), &found);
        EXPECT_EQ(c.saved, search != INVALID_HANDLE_VALUE);
        if (search != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(Wide(c.fileName) == found.cFileName);
            FindClose(search);
            DeleteFileW((Wide(temp) + found.cFileName).c_str());
        }
    }
}

}  // namespace
