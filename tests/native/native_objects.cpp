// The program-wide objects that the Windows-free code refers to. The lead-byte
// table starts as a single-byte code page; a test may fill it.
#include "support/characters.h"
#include "support/error_reporter.h"

CodePageInfo LeadByteTable = {};
ErrorRecord ErrorReporter;
