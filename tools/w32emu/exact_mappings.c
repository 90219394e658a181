/* Preloaded into every 32-bit process of the private root, which the
 * emulator runs.
 *
 * The emulator drops MAP_FIXED_NOREPLACE from a mapping request: the address
 * becomes a hint, and where that range is taken the mapping lands elsewhere
 * and the call succeeds. Wine reserves its address space with such requests,
 * halving each range that fails down to pieces of 64 KiB; a mapping at another
 * address counts as a failure, but stays. The strays fill the rest of the
 * address space, and each start of a 32-bit process then makes over a hundred
 * thousand requests and takes one to two minutes.
 *
 * Here the flag keeps its meaning: the mapping is at the address asked for or
 * there is none, with EEXIST, as the kernel answers. A start then takes about
 * a second.
 *
 * Built without the C library's headers and start files: it takes dlsym,
 * munmap and errno from the libc of the process it is loaded into. */
typedef unsigned int size_t;
typedef long long off64_t;
typedef long off_t;

#define MAP_FIXED 0x10
#define MAP_FIXED_NOREPLACE 0x100000
#define MAP_FAILED ((void*)-1)
#define EEXIST 17
#define RTLD_NEXT ((void*)-1l)

void* dlsym(void* handle, const char* name);
int* __errno_location(void);
int munmap(void* address, size_t length);

static int is_exact_request(const void* address, int flags) {
    return address && (flags & MAP_FIXED_NOREPLACE) && !(flags & MAP_FIXED);
}

static void* at_address_or_none(void* wanted, void* mapped, size_t length) {
    if (mapped == MAP_FAILED || mapped == wanted)
        return mapped;
    munmap(mapped, length);
    *__errno_location() = EEXIST;
    return MAP_FAILED;
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off64_t offset) {
    static void* (*next)(void*, size_t, int, int, int, off64_t);
    if (!next)
        next = dlsym(RTLD_NEXT, "mmap64");
    if (!is_exact_request(address, flags))
        return next(address, length, protection, flags, fd, offset);
    return at_address_or_none(
        address, next(address, length, protection, flags & ~MAP_FIXED_NOREPLACE, fd, offset), length);
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    static void* (*next)(void*, size_t, int, int, int, off_t);
    if (!next)
        next = dlsym(RTLD_NEXT, "mmap");
    if (!is_exact_request(address, flags))
        return next(address, length, protection, flags, fd, offset);
    return at_address_or_none(
        address, next(address, length, protection, flags & ~MAP_FIXED_NOREPLACE, fd, offset), length);
}
