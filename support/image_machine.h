// The machine that a program or library file was built for, from its headers.
#ifndef VEXLOR_SUPPORT_IMAGE_MACHINE_H
#define VEXLOR_SUPPORT_IMAGE_MACHINE_H

#include <windows.h>

// IMAGE_FILE_MACHINE_I386, IMAGE_FILE_MACHINE_AMD64 and so on; 0 when the file
// cannot be read or is no such image.
WORD ReadImageMachine(const char* path);

#endif
