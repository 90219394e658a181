#include "uninstall/cleanup_script_code_page.h"

#include <windows.h>

#include "support/inline_helper.h"
#include "support/text.h"

namespace {

bool SameWideText(const WCHAR* a, const WCHAR* b) {
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// False when a character has no exact OEM form: the default character or a
// best-fit look-alike would name another file. Converting back shows both,
// where a flag against best fit exists only on newer systems.
bool AnsiToOem(const char* text, char* dest, int size) {
    WCHAR wide[kPathSize];
    WCHAR back[kPathSize];
    return MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kPathSize) != 0 &&
           WideCharToMultiByte(CP_OEMCP, 0, wide, -1, dest, size, nullptr, nullptr) != 0 &&
           MultiByteToWideChar(CP_OEMCP, 0, dest, -1, back, kPathSize) != 0 &&
           SameWideText(wide, back);
}

INLINE_HELPER bool ConvertPath(const char* path, char* dest, int size) {
    // Where both code pages are one (936 among them) the bytes stay as they are.
    if (GetACP() == GetOEMCP()) {
        return CopyText(dest, size, path);
    }
    if (AnsiToOem(path, dest, size)) {
        return true;
    }
    char shortPath[kPathSize];
    DWORD length = GetShortPathNameA(path, shortPath, sizeof(shortPath));
    return length != 0 && length < sizeof(shortPath) && AnsiToOem(shortPath, dest, size);
}

}  // namespace

bool ToInterpreterPath(const char* path, char* dest, int size) {
    if (ConvertPath(path, dest, size)) {
        return true;
    }
    dest[0] = '\0';
    return false;
}
