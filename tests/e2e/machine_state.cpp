/*
 * Saves chosen registry key trees, the value of operations pending at the next restart, and file
 * or folder trees, then puts them back or describes them line by line. Capture reads the keys,
 * then the pending value, then every entry of paths followed by every entry of undescribed, and
 * Restore walks the same lists in the same order with a running index, so places_, keys_ and
 * paths_ must stay aligned one for one. Describe writes key lines, then pending operations, then
 * only the described paths. Differences compares two such descriptions as multisets of lines,
 * keeping each side's order.
 */
#include "e2e/machine_state.h"

#include <shlobj.h>
#include <stdio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace uninstall_test {

namespace {

using Node = harness::KeyGuard::Node;

// Folders at depth 32 or deeper are read with no children, so what lies below them is neither
// described nor compared on restore.
const int kMaxDepth = 32;
// Files up to this size are described by their bytes, larger ones by a checksum.
const size_t kShownBytes = 64;
// Only these bits appear in descriptions, so an archive bit that differs shows nothing; Restore
// still puts back the whole captured attribute word.
const DWORD kKeptAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The folders that hold the program groups and the single shortcuts.
const int kGroupFolders[] = {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS};
const int kShortcutFolders[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU,
                                CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_STARTMENU};

// An empty result means the folder is unknown here, and callers skip that place.
std::string SpecialFolder(int folder) {
    char path[MAX_PATH] = "";
    return SHGetSpecialFolderPathA(nullptr, path, folder, FALSE) ? path : "";
}

// found carries the parent listing's entry, which saves a second lookup for each child; at the top
// it is null and the path is looked up itself. A path that cannot be found yields the default
// state, with exists false.
PathState ReadPath(const std::string& path, const WIN32_FIND_DATAA* found, int depth) {
    PathState state;
    WIN32_FIND_DATAA entry;
    if (found == nullptr) {
        HANDLE find = FindFirstFileA(path.c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) {
            return state;
        }
        FindClose(find);
        found = &entry;
    }
    state.exists = true;
    state.attributes = found->dwFileAttributes;
    state.folder = (found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!state.folder) {
        state.bytes = harness::ReadFileBytes(path);
        return state;
    }
    WIN32_FIND_DATAA child;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &child);
    // A folder that cannot be listed, or one at the depth limit, is kept as existing but empty.
    if (find == INVALID_HANDLE_VALUE || depth >= kMaxDepth) {
        return state;
    }
    do {
        std::string name = child.cFileName;
        if (name != "." && name != "..") {
            state.children[name] = ReadPath(path + "\\" + name, &child, depth + 1);
        }
    } while (FindNextFileA(find, &child));
    FindClose(find);
    return state;
}

// now must be the state read just before the call. A captured absence removes what is there; a
// file where a folder was, or the reverse, is removed and rebuilt from nothing. Inside a folder,
// names captured nowhere are removed before the captured children are put back one by one.
void PutPath(const std::string& path, const PathState& state, const PathState& now, int depth) {
    if (!state.exists) {
        if (now.exists) {
            harness::RemoveTree(path);
        }
        return;
    }
    if (now.exists && now.folder != state.folder) {
        harness::RemoveTree(path);
        PutPath(path, state, PathState(), depth);
        return;
    }
    if (state.folder) {
        if (!now.exists) {
            CreateDirectoryA(path.c_str(), nullptr);
        }
        for (const auto& child : now.children) {
            if (state.children.count(child.first) == 0) {
                harness::RemoveTree(path + "\\" + child.first);
            }
        }
        for (const auto& child : state.children) {
            auto current = now.children.find(child.first);
            PutPath(path + "\\" + child.first, child.second,
                    current != now.children.end() ? current->second : PathState(), depth + 1);
        }
    } else if (!now.exists || now.bytes != state.bytes) {
        // The attributes are cleared first so that a read-only file can be overwritten; the
        // captured ones follow below.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_TRUE(harness::WriteFileBytes(path, state.bytes))
            << "cannot put back " << path << ", error " << GetLastError();
    }
    // Attributes come after the contents and the children, so a read-only flag never blocks the
    // writes above.
    if (!now.exists || now.attributes != state.attributes) {
        SetFileAttributesA(path.c_str(), state.attributes);
    }
}

// A little-endian 16-bit word: the bytes 4C 00 give 0x4C. Callers ensure that at + 1 is inside
// bytes.
unsigned ReadWord(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// A range that runs past the end blanks nothing at all.
void Blank(std::string& bytes, size_t at, size_t count) {
    if (at + count <= bytes.size()) {
        bytes.replace(at, count, count, '\0');
    }
}

// A shortcut records the times of its target and of each folder on the way to
// it as they were when it was saved: in its header, and in each file item of
// its item list (the time written, and in the item's extension block the
// times created and read). Those bytes are blanked; the others stay.
std::string WithoutRecordedTimes(std::string link) {
    // The first word of the header must equal its size, 0x4C. The 24 bytes at 0x1C hold three
    // 8-byte times, and bit 1 of the flags at 0x14 says an item list follows.
    const size_t kHeaderSize = 0x4C;
    const unsigned kHasItemList = 1;
    const unsigned kFileItem = 0x30;
    if (link.size() < kHeaderSize + 2 || ReadWord(link, 0) != kHeaderSize) {
        return link;
    }
    Blank(link, 0x1C, 24);
    if ((ReadWord(link, 0x14) & kHasItemList) == 0) {
        return link;
    }
    // The list's size word sits at 0x4C, and its items start at 0x4E. The end is clipped to the
    // file, so a size that claims too much cannot read past it.
    const size_t end = std::min(link.size(), kHeaderSize + 2 + ReadWord(link, kHeaderSize));
    for (size_t item = kHeaderSize + 2; item + 2 <= end;) {
        const size_t size = ReadWord(link, item);
        if (size < 2 || item + size > end) {
            break;
        }
        // The last word of an item is its extension's offset within the item. For example, an item
        // at 0x4E with size 0x50 whose last word is 0x30 passes the check (0x40 <= 0x50), so 8
        // bytes at 0x86 are blanked.
        if (size >= 14 && (static_cast<unsigned char>(link[item + 2]) & 0x70) == kFileItem) {
            Blank(link, item + 8, 4);
            const size_t extension = ReadWord(link, item + size - 2);
            if (extension >= 14 && extension + 16 <= size) {
                Blank(link, item + extension + 8, 8);
            }
        }
        item += size;
    }
    return link;
}

// The suffix is compared without case, so "A.LNK" counts, but a name that is just ".lnk" does not.
bool IsShortcut(const std::string& path) {
    return path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".lnk") == 0;
}

// FNV-1a, enough to tell two files apart in a description.
std::string Checksum(const std::string& bytes) {
    // These are the standard 64-bit FNV offset basis and prime; the hash is printed as 16
    // zero-padded hex digits.
    unsigned long long hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char text[40];
    snprintf(text, sizeof(text), "%zu bytes, checksum %016llx", bytes.size(), hash);
    return text;
}

// A folder's line ends its path with a backslash. A read-only hidden file shows "03". Only the
// description of a shortcut is blanked; the captured bytes, which Restore writes, keep their
// times.
void DescribePath(const std::string& path, const PathState& state, std::vector<std::string>& out) {
    if (!state.exists) {
        out.push_back(path + "\tnone");
        return;
    }
    char attributes[16];
    snprintf(attributes, sizeof(attributes), "%02lx",
             static_cast<unsigned long>(state.attributes & kKeptAttributes));
    if (state.folder) {
        out.push_back(path + "\\\tfolder " + attributes);
        for (const auto& child : state.children) {
            DescribePath(path + "\\" + child.first, child.second, out);
        }
        return;
    }
    const bool shortcut = IsShortcut(path);
    const std::string bytes = shortcut ? WithoutRecordedTimes(state.bytes) : state.bytes;
    out.push_back(path + "\tfile " + attributes + ": " +
                  (bytes.size() <= kShownBytes ? harness::Hex(bytes) : Checksum(bytes)) +
                  (shortcut ? " (recorded times blanked)" : ""));
}

// Each key gives a "key" line, then one line per value in stored order, then its subkeys in name
// order.
void DescribeNode(const std::string& path, const Node& node, std::vector<std::string>& out) {
    out.push_back(path + "\tkey");
    for (const harness::KeyGuard::Value& value : node.values) {
        out.push_back(path + "\t" + harness::FormatValue(value));
    }
    for (const auto& child : node.children) {
        DescribeNode(path + "\\" + child.first, child.second, out);
    }
}

// Every root other than these two is printed as HKLM.
const char* RootName(HKEY root) {
    if (root == HKEY_CLASSES_ROOT) {
        return "HKCR";
    }
    return root == HKEY_CURRENT_USER ? "HKCU" : "HKLM";
}

// Each line of lines that others lacks (counting repeated lines one for one), marked.
void AddMissingLines(const std::vector<std::string>& lines, const std::vector<std::string>& others,
                     const char* mark, std::vector<std::string>& missing) {
    // A multiset counts repeats: lines {a, a, b} against others {a} leave "a" and "b" missing.
    std::multiset<std::string> left(others.begin(), others.end());
    for (const std::string& line : lines) {
        auto found = left.find(line);
        if (found == left.end()) {
            missing.push_back(mark + line);
        } else {
            left.erase(found);
        }
    }
}

}  // namespace

// The group folders get a "Vexlor" folder and each shortcut folder gets three names. Special
// folders the system does not report are left out, so the count varies from machine to machine.
std::vector<std::string> ShellPlaces() {
    std::vector<std::string> paths;
    for (int folder : kGroupFolders) {
        std::string path = SpecialFolder(folder);
        if (!path.empty()) {
            paths.push_back(path + "\\Vexlor");
        }
    }
    // A shortcut is written beside its place and moved in.
    for (int folder : kShortcutFolders) {
        std::string path = SpecialFolder(folder);
        if (path.empty()) {
            continue;
        }
        for (const char* name : {"Vexlor.lnk", "Vexlor.vxn", "Vexlor.vxo"}) {
            paths.push_back(path + "\\" + name);
        }
    }
    return paths;
}

Places ChangedPlaces(const harness::Installation& installation) {
    Places places;
    places.keys = TouchedKeys();
    places.paths.push_back(installation.Root());
    const std::vector<std::string> shellPlaces = ShellPlaces();
    places.paths.insert(places.paths.end(), shellPlaces.begin(), shellPlaces.end());
    const std::string wininit = WininitPath();
    // This drops the last three characters, the extension: "...\wininit.ini" becomes
    // "...\wininit.", to which each extension is added.
    const std::string stem = wininit.substr(0, wininit.size() - 3);
    for (const char* extension : {"ini", "vxn", "vxo"}) {
        places.paths.push_back(stem + extension);
    }
    places.undescribed.push_back(stem + "bak");
    places.fresh.push_back(WindowsTempFolder() + "\\Vexlor uninstall ");
    return places;
}

MachineState MachineState::Capture(const Places& places) {
    MachineState state;
    state.places_ = places;
    for (const KeyName& key : places.keys) {
        // Each key is read in its own registry view, and the scope is left before the next key.
        harness::RegistryViewScope view(key.view);
        state.keys_.push_back(harness::ReadKeyTree(key.root, key.path.c_str()));
    }
    state.pending_ = ReadPendingValue();
    for (const std::vector<std::string>* list : {&places.paths, &places.undescribed}) {
        for (const std::string& path : *list) {
            state.paths_.push_back(ReadPath(path, nullptr, 0));
        }
    }
    return state;
}

void MachineState::Restore() const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        const KeyName& key = places_.keys[i];
        harness::RegistryViewScope view(key.view);
        // The trees are compared by their formatted text, and a key that is missing on only one
        // side also counts as a change.
        std::optional<Node> now = harness::ReadKeyTree(key.root, key.path.c_str());
        bool same =
            now.has_value() == keys_[i].has_value() &&
            (!now.has_value() || harness::FormatKeyTree(*now) == harness::FormatKeyTree(*keys_[i]));
        if (!same) {
            harness::PutKeyTree(key.root, key.path.c_str(), keys_[i]);
        }
    }
    PendingValue pending = ReadPendingValue();
    if (pending.exists != pending_.exists || pending.type != pending_.type ||
        pending.bytes != pending_.bytes) {
        WritePendingValue(pending_);
    }
    size_t index = 0;
    for (const std::vector<std::string>* list : {&places_.paths, &places_.undescribed}) {
        for (const std::string& path : *list) {
            // The captured state comes from paths_ in Capture's order, and the current state is
            // read just now for PutPath.
            PutPath(path, paths_[index++], ReadPath(path, nullptr, 0), 0);
        }
    }
}

std::vector<std::string> MachineState::Describe() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < keys_.size(); ++i) {
        std::string path =
            std::string(RootName(places_.keys[i].root)) + "\\" + places_.keys[i].path;
        if (keys_[i].has_value()) {
            DescribeNode(path, *keys_[i], lines);
        } else {
            lines.push_back(path + "\tnone");
        }
    }
    for (const PendingOperation& operation : PendingOperations(pending_)) {
        lines.push_back("pending at restart\t" + operation.source + " -> " +
                        (operation.target.empty() ? "(deleted)" : operation.target));
    }
    // Only the first places_.paths.size() entries are described; this matches because Capture
    // stores paths before undescribed.
    for (size_t i = 0; i < places_.paths.size(); ++i) {
        DescribePath(places_.paths[i], paths_[i], lines);
    }
    return lines;
}

std::vector<std::string> Differences(const std::vector<std::string>& expected,
                                     const std::vector<std::string>& actual) {
    std::vector<std::string> differences;
    // All lines marked "- " come before all lines marked "+ ".
    AddMissingLines(expected, actual, "- ", differences);
    AddMissingLines(actual, expected, "+ ", differences);
    return differences;
}

}  // namespace uninstall_test
