// The four memory functions that the compiler calls on its own, for block
// copies, zero fills and comparisons, and that the program's code calls by
// name. The program links no C library, so it brings its own. This file is
// compiled without built-in functions, so that none of these loops is turned
// back into a call of itself.
#include <stddef.h>

extern "C" {

void* memcpy(void* dest, const void* src, size_t count) {
    unsigned char* to = static_cast<unsigned char*>(dest);
    const unsigned char* from = static_cast<const unsigned char*>(src);
    for (size_t i = 0; i < count; ++i) {
        to[i] = from[i];
    }
    return dest;
}

void* memmove(void* dest, const void* src, size_t count) {
    unsigned char* to = static_cast<unsigned char*>(dest);
    const unsigned char* from = static_cast<const unsigned char*>(src);
    if (to < from) {
        for (size_t i = 0; i < count; ++i) {
            to[i] = from[i];
        }
    } else {
        for (size_t i = count; i > 0; --i) {
            to[i - 1] = from[i - 1];
        }
    }
    return dest;
}

void* memset(void* dest, int value, size_t count) {
    unsigned char* to = static_cast<unsigned char*>(dest);
    for (size_t i = 0; i < count; ++i) {
        to[i] = static_cast<unsigned char>(value);
    }
    return dest;
}

int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char* left = static_cast<const unsigned char*>(a);
    const unsigned char* right = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < count; ++i) {
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

}  // extern "C"
