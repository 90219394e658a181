// Blocks of memory for the program's growing storage: the language file's
// section and index. The program links no C library; its blocks come from the
// process heap. Declared without Windows, so that the code that uses them also
// builds on its own.
#ifndef VEXLOR_SUPPORT_MEMORY_H
#define VEXLOR_SUPPORT_MEMORY_H

#include <stddef.h>

// A block of size bytes, or null when there is no room.
void* AllocateMemory(size_t size);
// The block grown or shrunk to size bytes, its contents kept, or null (and the
// old block untouched) when there is no room; a null block is allocated anew.
void* ResizeMemory(void* block, size_t size);
// Frees a block; null is allowed.
void FreeMemory(void* block);

#endif
