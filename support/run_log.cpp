/*
 * Writes one time-stamped line per call to a process-wide log file, formatting it through
 * FormatText into a fixed buffer. OpenRunLog sets the shared LogFile handle, and every other
 * function checks it first, so calls before an open or after CloseRunLog do nothing. LogChange
 * turns a Change into words through kChangeWords and a registry root into a short name. It then
 * passes the line to LogLine, which writes it at once with WriteFile.
 */
#include "support/run_log.h"

#include <stdarg.h>

#include "support/link_safe_removal.h"
#include "support/system.h"
#include "support/text.h"
#include "support/strings.h"

namespace {

// Null while no log is open: zero at the start, so that the program's file holds
// no initialised data.
HANDLE LogFile = nullptr;

struct ChangeWords {
    Change change;
    const char* words;
    const char* after;  // after the name
};

const ChangeWords kChangeWords[] = {
    {Change::KeyCreated, "key created", ""},
    {Change::KeyDeleted, "key deleted", ""},
    {Change::ValueSet, "value set", ""},
    {Change::ValueDeleted, "value deleted", ""},
    {Change::FileCreated, "file created", ""},
    {Change::FileWritten, "file written", ""},
    {Change::FileDeleted, "file deleted", ""},
    {Change::FolderCreated, "folder created", ""},
    {Change::FolderRemoved, "folder removed", ""},
    {Change::AttributesCleared, "attributes off", ""},
    {Change::FileMoved, "moved", ""},
    {Change::DeletionScheduled, "scheduled", " (deleted at the next restart)"},
    {Change::ScriptStarted, "script started", ""},
};

struct NamedRoot {
    HKEY root;
    const char* name;
};

const NamedRoot kRootNames[] = {
    {HKEY_CLASSES_ROOT, "HKCR"},
    {HKEY_CURRENT_USER, "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKLM"},
    {HKEY_USERS, "HKU"},
};

// These are the words for a Change missing from kChangeWords; its change field is never compared.
const ChangeWords kOtherChange = {Change::KeyCreated, "changed", ""};

const ChangeWords& WordsOf(Change change) {
    for (const ChangeWords& entry : kChangeWords) {
        if (entry.change == change) {
            return entry;
        }
    }
    return kOtherChange;
}

void WriteLine(const char* text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char line[kLogLineSize];
    // A line cut to fit is still worth having.
    FormatText(line, sizeof(line) - 2, "%04u-%02u-%02u %02u:%02u:%02u  %s", now.wYear, now.wMonth,
               now.wDay, now.wHour, now.wMinute, now.wSecond, text);
    AppendText(line, sizeof(line), "\r\n");
    DWORD length = static_cast<DWORD>(TextLength(line));
    DWORD written = 0;
    WriteFile(LogFile, line, length, &written, nullptr);
}

bool IsLink(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information = {};
    // A file whose information cannot be read counts as a link too, so it is refused. A reparse
    // point or more than one hard link also marks a link.
    return !GetFileInformationByHandle(file, &information) ||
           (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
           information.nNumberOfLinks > 1;
}

}  // namespace

const char* RootName(HKEY root) {
    for (const NamedRoot& entry : kRootNames) {
        if (entry.root == root) {
            return entry.name;
        }
    }
    // An unknown root is written as HKEY.
    return "HKEY";
}

bool OpenRunLog(const char* path, LogFileKind kind) {
    // Closing first keeps an earlier handle from being overwritten while still open.
    CloseRunLog();
    // A symbolic link is opened as itself, not followed, and then refused.
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (kind == LogFileKind::NoLink) {
        flags |= EntryItselfFlag();
    }
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The handle is stored before the check so that CloseRunLog closes it when the file is
    // refused.
    LogFile = file;
    if (kind == LogFileKind::NoLink && IsLink(LogFile)) {
        CloseRunLog();
        return false;
    }
    // OPEN_ALWAYS keeps what the file already holds, so new lines go after it.
    SetFilePointer(LogFile, 0, nullptr, FILE_END);
    return true;
}

bool IsRunLogOpen() {
    return LogFile != nullptr;
}

void CloseRunLog() {
    if (IsRunLogOpen()) {
        CloseHandle(LogFile);
        LogFile = nullptr;
    }
}

void LogLine(const char* format, ...) {
    if (!IsRunLogOpen()) {
        return;
    }
    char text[kLogLineSize];
    va_list args;
    va_start(args, format);
    FormatTextV(text, sizeof(text), format, args);
    va_end(args);
    WriteLine(text);
}

void LogChange(Change change, const char* name, const char* detail, HKEY root) {
    if (!IsRunLogOpen()) {
        return;
    }
    const ChangeWords& words = WordsOf(change);
    if (root != nullptr) {
        // The empty value name is the key's default value.
        if (detail != nullptr) {
            // The words are padded to 14 columns: "value set" gets five spaces before
            // "HKLM\Software\X [(default)]".
            LogLine("%-14s %s\\%s [%s]%s", words.words, RootName(root), name,
                    detail[0] != '\0' ? detail : "(default)", words.after);
        } else {
            LogLine("%-14s %s\\%s%s", words.words, RootName(root), name, words.after);
        }
    } else if (detail != nullptr) {
        // A change without a root but with a detail shows name -> detail.
        LogLine("%-14s %s -> %s%s", words.words, name, detail, words.after);
    } else {
        LogLine("%-14s %s%s", words.words, name, words.after);
    }
}
