#include "support/error_reporter.h"

void ErrorRecord::RaiseMemoryError() {
    LastCode = kMemoryError;
    throw kMemoryError;
}
