// The log of a run, kept only when one was asked for: plain text in the ANSI
// code page, one line per change or outcome with a time stamp, CRLF line ends,
// appended to the file. Each line is written as it happens, so that a run that
// is cut off leaves every line up to the cut.
#ifndef VEXLOR_SUPPORT_RUN_LOG_H
#define VEXLOR_SUPPORT_RUN_LOG_H

#include <windows.h>

#include "support/changes.h"

// A line of the log: a time stamp, two paths and the words around them.
const int kLogLineSize = 3 * 1024 + 64;

enum class LogFileKind {
    Any,
    // Not a link, symbolic or hard, that another user may have put there to send
    // the program's writes to another file.
    NoLink,
};

// Opens the file for appending, creating it; false when it cannot be opened,
// or is not of the kind asked for, which is no reason to stop: the run goes on
// without a log.
bool OpenRunLog(const char* path, LogFileKind kind = LogFileKind::Any);
bool IsRunLogOpen();
void CloseRunLog();

// One line of the program's own format; nothing happens without a log.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "HKCR", "HKCU", "HKLM", as the log names a root.
const char* RootName(HKEY root);
// The line for a change (see NoteChange).
void LogChange(Change change, const char* name, const char* detail, HKEY root);

#endif
