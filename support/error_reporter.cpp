#include "support/error_reporter.h"

#include <stdlib.h>

// Ends the process the way an uncaught error would, without the C++ runtime's
// exception machinery, which alone would be a third of the program's size.
void ErrorRecord::RaiseMemoryError() {
    LastCode = kMemoryError;
    abort();
}
