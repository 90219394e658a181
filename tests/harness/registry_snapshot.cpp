/*
 * Reads, writes, formats and deletes whole registry key trees, which KeyGuard uses to put a key
 * back exactly as it was. Every open, create and delete here passes the process-wide View flag,
 * which RegistryViewScope sets and restores in nested order. ReadKeyTree builds a Node tree;
 * PutKeyTree first deletes the key and then writes the saved tree back. FormatKeyTree renders a
 * tree as the sorted text of DumpKey. Recursion in each walk stops at kMaxKeyDepth.
 */
#include "harness/harness.h"

#include <algorithm>
#include <stdio.h>
#include <string.h>

namespace harness {

namespace {

using Node = KeyGuard::Node;
using Value = KeyGuard::Value;

const int kMaxKeyDepth = 32;

// 0 means the test program's own view; KEY_WOW64_64KEY or KEY_WOW64_32KEY picks a view explicitly.
REGSAM View = 0;

struct TypeName {
    DWORD type;
    const char* name;
};

const TypeName kTypeNames[] = {
    {REG_NONE, "REG_NONE"},           {REG_SZ, "REG_SZ"},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"},         {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
    {REG_LINK, "REG_LINK"},           {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_QWORD, "REG_QWORD"},
};

// A type missing from the table prints as its number, for example "type 42".
std::string TypeText(DWORD type) {
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    char text[32];
    snprintf(text, sizeof(text), "type %lu", static_cast<unsigned long>(type));
    return text;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return _stricmp(a.c_str(), b.c_str()) < 0;
}

// The buffers are sized from the key's largest name and value, with two bytes of slack. Both
// lengths are reset on every pass because RegEnumValueA overwrites them. A value that fails to
// enumerate is skipped.
void ReadValues(HKEY key, std::vector<Value>& values) {
    DWORD count = 0, maxName = 0, maxData = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &maxName, &maxData, nullptr, nullptr) != ERROR_SUCCESS) {
        return;
    }
    std::vector<char> name(maxName + 2);
    std::vector<BYTE> data(maxData + 2);
    for (DWORD index = 0; index < count; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type, data.data(),
                          &dataLength) != ERROR_SUCCESS) {
            continue;
        }
        Value value;
        value.name.assign(name.data(), nameLength);
        value.type = type;
        value.bytes.assign(reinterpret_cast<const char*>(data.data()), dataLength);
        values.push_back(value);
    }
    std::sort(values.begin(), values.end(),
              [](const Value& a, const Value& b) { return LessIgnoringCase(a.name, b.name); });
}

// Enumerates until RegEnumKeyExA fails, which ends the list.
std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    DWORD maxName = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, &maxName, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    std::vector<char> name(maxName + 2);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name.data(), length);
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

// The key is closed before recursing, so handles do not pile up along a deep path. A subkey that
// cannot be opened is left out of children. Below kMaxKeyDepth, subkeys are not read at all.
bool ReadNode(HKEY root, const std::string& path, Node& node, int depth) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | View, &key) != ERROR_SUCCESS) {
        return false;
    }
    ReadValues(key, node.values);
    std::vector<std::string> names = SubkeyNames(key);
    RegCloseKey(key);
    if (depth < kMaxKeyDepth) {
        for (const std::string& name : names) {
            Node child;
            if (ReadNode(root, path + "\\" + name, child, depth + 1)) {
                node.children[name] = std::move(child);
            }
        }
    }
    return true;
}

// RegCreateKeyExA creates the key when it is missing, and children are written after their parent.
// A key that cannot be created is skipped along with everything below it.
void WriteNode(HKEY root, const std::string& path, const Node& node, int depth) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | View,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    for (const Value& value : node.values) {
        RegSetValueExA(key, value.name.c_str(), 0, value.type,
                       reinterpret_cast<const BYTE*>(value.bytes.data()),
                       static_cast<DWORD>(value.bytes.size()));
    }
    RegCloseKey(key);
    if (depth < kMaxKeyDepth) {
        for (const auto& child : node.children) {
            WriteNode(root, path + "\\" + child.first, child.second, depth + 1);
        }
    }
}

void FormatNode(const Node& node, const std::string& relative, std::string& out) {
    out += "[" + relative + "]\n";
    for (const Value& value : node.values) {
        out += FormatValue(value) + "\n";
    }
    std::vector<std::string> names;
    for (const auto& child : node.children) {
        names.push_back(child.first);
    }
    // std::map orders names case-sensitively, so they are re-sorted case-insensitively to match
    // the rule DumpKey promises. Nested keys print with paths such as "a\b".
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    for (const std::string& name : names) {
        FormatNode(node.children.at(name), relative.empty() ? name : relative + "\\" + name, out);
    }
}

// Deletes the children first, because RegDeleteKeyExA removes only keys that have no subkeys. View
// selects the registry view of the deletion.
void DeleteKeyTreeAt(HKEY root, const std::string& path, int depth) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ | View, &key) != ERROR_SUCCESS) {
        return;
    }
    std::vector<std::string> names = SubkeyNames(key);
    RegCloseKey(key);
    if (depth < kMaxKeyDepth) {
        for (const std::string& name : names) {
            DeleteKeyTreeAt(root, path + "\\" + name, depth + 1);
        }
    }
    RegDeleteKeyExA(root, path.c_str(), View, 0);
}

}  // namespace

std::optional<Node> ReadKeyTree(HKEY root, const char* path) {
    Node node;
    if (!ReadNode(root, path, node, 0)) {
        return std::nullopt;
    }
    return node;
}

void PutKeyTree(HKEY root, const char* path, const std::optional<Node>& tree) {
    // Deleting first removes the keys and values added since the tree was read, so the result is
    // the saved tree and nothing more.
    DeleteKeyTree(root, path);
    if (tree.has_value()) {
        WriteNode(root, path, *tree, 0);
    }
}

std::string FormatKeyTree(const Node& tree) {
    std::string out;
    FormatNode(tree, "", out);
    return out;
}

std::string FormatValue(const KeyGuard::Value& value) {
    return "\"" + value.name + "\" = " + TypeText(value.type) + ": " + Hex(value.bytes);
}

std::string DumpKey(HKEY root, const char* path) {
    std::optional<Node> tree = ReadKeyTree(root, path);
    // An existing key always prints at least "[]", so a key that exists but is empty differs from
    // a missing one.
    return tree.has_value() ? FormatKeyTree(*tree) : std::string();
}

void DeleteKeyTree(HKEY root, const char* path) {
    // An empty path would name the root key itself.
    if (path[0] != '\0') {  // never a root itself
        DeleteKeyTreeAt(root, path, 0);
    }
}

RegistryViewScope::RegistryViewScope(REGSAM view) : saved_(View) {
    View = view;
}

RegistryViewScope::~RegistryViewScope() {
    View = saved_;
}

REGSAM CurrentRegistryView() {
    return View;
}

// Saves the view current at construction along with the tree.
KeyGuard::KeyGuard(HKEY root, const char* path)
    : root_(root), path_(path), view_(View), saved_(ReadKeyTree(root, path)) {}

KeyGuard::~KeyGuard() {
    // Restores in the saved view, even if a RegistryViewScope has changed View since construction.
    RegistryViewScope view(view_);
    PutKeyTree(root_, path_.c_str(), saved_);
}

}  // namespace harness
