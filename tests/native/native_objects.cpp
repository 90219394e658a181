// The program-wide objects and the system services that the Windows-free code
// refers to. The lead-byte table starts as a single-byte code page; a test may
// fill it. Memory comes from the C library here, where the program takes the
// process heap.
#include <stdlib.h>

#include "support/characters.h"
#include "support/error_reporter.h"
#include "support/memory.h"

CodePageInfo LeadByteTable = {};
ErrorRecord ErrorReporter;

void* AllocateMemory(size_t size) {
    return malloc(size);
}

void* ResizeMemory(void* block, size_t size) {
    return realloc(block, size);
}

void FreeMemory(void* block) {
    free(block);
}
