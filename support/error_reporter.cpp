#include "support/error_reporter.h"

// Ends the process the way an uncaught error would. Neither the C++ runtime's
// exception machinery nor the C library's abort is part of the program.
void ErrorRecord::RaiseMemoryError() {
    LastCode = kMemoryError;
    __builtin_trap();
}
