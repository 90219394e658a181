// The seam of the program's test build: besides the log, it counts every change
// and ends the process at once, without any clean-up, right after the change
// that VEXLOR_STOP_AFTER names (counting from 1), as a power cut would. A run
// that is not cut off writes how many changes it made into the file that
// VEXLOR_CHANGE_TALLY names, when it made any. The shipped program is linked
// with the plain seam instead and knows nothing of this.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "support/changes.h"
#include "support/run_log.h"
#include "tests/stop_points/stop_point.h"

namespace {

class ChangeCounter {
  public:
    ChangeCounter() {
        const char* stopAfter = getenv(kStopAfterVariable);
        stopAfter_ = stopAfter != nullptr ? atol(stopAfter) : 0;
    }

    // Static objects are destroyed at a normal exit only, never after a cut.
    ~ChangeCounter() {
        const char* tally = getenv(kChangeTallyVariable);
        if (tally == nullptr || count_ == 0) {
            return;
        }
        FILE* file = fopen(tally, "wb");
        if (file != nullptr) {
            fprintf(file, "%ld", count_);
            fclose(file);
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
