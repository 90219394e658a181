/*
 * Reads a PE file's machine field: the DOS header's e_lfanew gives the offset of the "PE\0\0"
 * signature, which is read with the WORD after it as six bytes, without the struct's padding. A
 * failed open, short read, failed seek or wrong signature gives 0.
 */
#include "support/image_machine.h"

#include "support/file.h"

namespace {

// The signature "PE\0\0" and the file header's first field, the machine.
struct ImageStart {
    DWORD signature;
    WORD machine;
};
const int kImageStartSize = sizeof(DWORD) + sizeof(WORD);

}  // namespace

WORD ReadImageMachine(const char* path) {
    File file;
    IMAGE_DOS_HEADER dos;
    ImageStart start;
    if (!file.OpenExisting(path, nullptr, true, false) ||
        file.Read(&dos, sizeof(dos)) != sizeof(dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
        !file.SetPosition(dos.e_lfanew, kFromStart) ||
        file.Read(&start, kImageStartSize) != kImageStartSize ||
        start.signature != IMAGE_NT_SIGNATURE) {
        return 0;
    }
    return start.machine;
}
