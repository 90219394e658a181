// The one failure that is raised rather than returned: running out of memory.
// Plain C++, so that the code that raises it also builds without Windows.
#ifndef VEXLOR_SUPPORT_ERROR_REPORTER_H
#define VEXLOR_SUPPORT_ERROR_REPORTER_H

const int kMemoryError = 8;

class ErrorRecord {
  public:
    // Records the memory error and ends the run: nothing could go on without the storage.
    [[noreturn]] void RaiseMemoryError();

    int LastCode = 0;
};

// Built before the language objects, whose storage may raise through it.
extern ErrorRecord ErrorReporter;

#endif
