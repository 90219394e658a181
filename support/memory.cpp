/*
 * Takes all of the program's blocks from the process heap; ResizeMemory sends a null block to
 * HeapAlloc, because HeapReAlloc needs an existing block.
 */
#include "support/memory.h"

#include <windows.h>

void* AllocateMemory(size_t size) {
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void* ResizeMemory(void* block, size_t size) {
    if (block == nullptr) {
        return AllocateMemory(size);
    }
    return HeapReAlloc(GetProcessHeap(), 0, block, size);
}

void FreeMemory(void* block) {
    if (block != nullptr) {
        HeapFree(GetProcessHeap(), 0, block);
    }
}
