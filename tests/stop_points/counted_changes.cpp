// The seam of the program's test build: besides the log, it counts every change
// and ends the process at once, without any clean-up, right after the change
// that VEXLOR_STOP_AFTER names (counting from 1), as a power cut would. A run
// that is not cut off writes how many changes it made into the file that
// VEXLOR_CHANGE_TALLY names, when it made any. The shipped program is linked
// with the plain seam instead and knows nothing of this. Like the program, it
// links no C library.
#include <windows.h>

#include "support/changes.h"
#include "support/run_log.h"
#include "support/strings.h"
#include "support/text.h"
#include "tests/stop_points/stop_point.h"

namespace {

// A number, or a file's path.
const int kVariableSize = 1024;

bool ReadVariable(const char* name, char* value) {
    DWORD length = GetEnvironmentVariableA(name, value, kVariableSize);
    return length > 0 && length < static_cast<DWORD>(kVariableSize);
}

class ChangeCounter {
  public:
    ChangeCounter() {
        char stopAfter[kVariableSize];
        stopAfter_ = ReadVariable(kStopAfterVariable, stopAfter) ? ReadNumber(stopAfter) : 0;
    }

    // Static objects are destroyed at a normal exit only, never after a cut.
    ~ChangeCounter() {
        char tally[kVariableSize];
        char count[16];
        if (count_ == 0 || !ReadVariable(kChangeTallyVariable, tally) ||
            !FormatText(count, sizeof(count), "%ld", count_)) {
            return;
        }
        HANDLE file = CreateFileA(tally, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, count, static_cast<DWORD>(TextLength(count)), &written, nullptr);
            CloseHandle(file);
        }
    }

    void Count() {
        if (++count_ == stopAfter_) {
            TerminateProcess(GetCurrentProcess(), kStoppedExitCode);
        }
    }

  private:
    long count_ = 0;
    long stopAfter_ = 0;
};

ChangeCounter Counter;

}  // namespace

void NoteChange(Change change, const char* name, const char* detail, HKEY root) {
    LogChange(change, name, detail, root);
    Counter.Count();
}
