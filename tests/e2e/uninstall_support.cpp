#include "e2e/uninstall_support.h"

#include <gtest/gtest.h>

#include "harness/built_in_messages.h"

namespace uninstall_test {

namespace {

const DWORD kRunLimit = 60000;
const DWORD kScriptLimit = 40000;
const char kDialogClass[] = "#32770";
const char* const kScriptVariables[] = {"TMP", "TEMP", "COMSPEC"};
const char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

std::string Variable(const char* name) {
    char value[MAX_PATH * 4];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    if (length == 0 || length >= sizeof(value)) {
        return std::string();
    }
    return value;
}

// The boxes of the program that are shown now and not answered yet.
HWND NextBox(DWORD pid) {
    for (HWND window : harness::VisibleTopLevelWindows(pid)) {
        if (harness::ClassName(window) == kDialogClass) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

ScriptPlace::ScriptPlace(const harness::Installation& installation, bool startScript)
    : ScriptPlace(installation.Root() + "\\temp", startScript) {}

ScriptPlace::ScriptPlace(const std::string& folder, bool startScript) : folder_(folder) {
    harness::MakeFolders(folder_);
    for (const char* name : kScriptVariables) {
        saved_.emplace_back(name, Variable(name));
    }
    SetEnvironmentVariableA("TMP", folder_.c_str());
    SetEnvironmentVariableA("TEMP", folder_.c_str());
    if (!startScript) {
        SetEnvironmentVariableA("COMSPEC", nullptr);
    }
}

ScriptPlace::~ScriptPlace() {
    for (const auto& variable : saved_) {
        SetEnvironmentVariableA(variable.first.c_str(),
                                variable.second.empty() ? nullptr : variable.second.c_str());
    }
}

Outcome RunProgram(const std::string& programPath, const std::string& arguments, int confirmAnswer,
                   const std::string& directory) {
    Outcome outcome;
    harness::Program program(programPath, arguments, directory);
    DWORD start = GetTickCount();
    while (program.Running() && GetTickCount() - start < kRunLimit) {
        HWND box = NextBox(program.Id());
        if (box == nullptr) {
            Sleep(20);
            continue;
        }
        ShownBox shown = {harness::Text(box), harness::MessageBoxText(box)};
        outcome.boxes.push_back(shown);
        // Only the confirmation asks Yes or No.
        bool confirmation = harness::IsItemPresent(box, IDYES);
        harness::Answer(box, confirmation ? confirmAnswer : IDOK);
        harness::WaitForWindowGone(box);
    }
    std::optional<DWORD> code = program.WaitForExit(0);
    outcome.ended = code.has_value();
    outcome.exitCode = code.value_or(0);
    return outcome;
}

Outcome RunProgram(const harness::Installation& installation, const std::string& arguments,
                   int confirmAnswer, const std::string& directory) {
    // By default not its own folder: the script could not remove a folder that
    // is the current directory of a test.
    return RunProgram(installation.ProgramPath(), arguments, confirmAnswer,
                      directory.empty() ? installation.Root() : directory);
}

bool WaitForScript(const ScriptPlace& place) {
    return harness::WaitUntil([&] { return !harness::PathExists(place.ScriptPath()); },
                              kScriptLimit);
}

std::string AnsiText(const char* utf8) {
    return harness::InCodePage(CP_ACP, utf8);
}

std::string MessageText(int id) {
    for (const harness::BuiltInMessage& message : harness::kBuiltInMessages) {
        if (message.id == id) {
            return AnsiText(message.utf8);
        }
    }
    ADD_FAILURE() << "no built-in text for message " << id;
    return std::string();
}

std::string MissingListText() {
    return AnsiText("无法打开列表文件 Uninstall.lst");
}

std::vector<std::string> PendingDeletions() {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return names;
    }
    DWORD size = 0;
    DWORD type = 0;
    std::string bytes;
    if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type, nullptr, &size) ==
            ERROR_SUCCESS &&
        size > 0) {
        bytes.resize(size);
        RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type,
                         reinterpret_cast<BYTE*>(&bytes[0]), &size);
        bytes.resize(size);
    }
    RegCloseKey(key);
    if (type == REG_BINARY) {
        // Wine keeps the value as raw UTF-16 text.
        std::wstring wide(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        std::string narrow(wide.size() * 2 + 1, '\0');
        int length =
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &narrow[0],
                                static_cast<int>(narrow.size()), nullptr, nullptr);
        bytes = narrow.substr(0, length);
    }
    // Pairs of source and target; an empty target is a deletion.
    std::vector<std::string> strings;
    size_t position = 0;
    while (position < bytes.size()) {
        size_t end = bytes.find('\0', position);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        strings.push_back(bytes.substr(position, end - position));
        position = end + 1;
    }
    for (size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (strings[i + 1].empty() && strings[i].compare(0, 4, "\\??\\") == 0) {
            names.push_back(strings[i].substr(4));
        }
    }
    return names;
}

std::string ShortName(const std::string& name) {
    char shortName[MAX_PATH * 4];
    DWORD length = GetShortPathNameA(name.c_str(), shortName, sizeof(shortName));
    return length > 0 && length < sizeof(shortName) ? shortName : name;
}

std::string WininitPath() {
    char path[MAX_PATH];
    GetWindowsDirectoryA(path, sizeof(path));
    return std::string(path) + "\\wininit.ini";
}

WininitGuard::WininitGuard() {
    const std::string base = WininitPath().substr(0, WininitPath().size() - 3);
    for (const char* extension : {"ini", "bak", "vxn", "vxo"}) {
        File file;
        file.path = base + extension;
        file.existed = harness::PathExists(file.path);
        file.bytes = harness::ReadFileBytes(file.path);
        files_.push_back(file);
    }
}

WininitGuard::~WininitGuard() {
    for (const File& file : files_) {
        if (file.existed) {
            harness::WriteFileBytes(file.path, file.bytes);
        } else {
            DeleteFileA(file.path.c_str());
        }
    }
}

}  // namespace uninstall_test
