#include "support/system_library.h"

#include "support/system.h"
#include "support/text.h"

namespace {

typedef BOOL(WINAPI SetDefaultDllDirectoriesFunction)(DWORD);
typedef BOOL(WINAPI SetDllDirectoryFunction)(LPCSTR);

}  // namespace

AnyFunction FindFunction(HMODULE library, const char* name) {
    if (library == nullptr) {
        return nullptr;
    }
    // Through a pointer to a function of no arguments, as GCC asks of such a cast.
    return reinterpret_cast<AnyFunction>(GetProcAddress(library, name));
}

void RestrictLibrarySearch() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction*>(
        FindFunction(kernel, "SetDefaultDllDirectories"));
    if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return;
    }
    auto setDirectory =
        reinterpret_cast<SetDllDirectoryFunction*>(FindFunction(kernel, "SetDllDirectoryA"));
    if (setDirectory != nullptr) {
        // The empty text takes the current folder out of the search.
        setDirectory("");
    }
}

HMODULE LoadSystemLibrary(const char* name) {
    char path[kPathSize];
    if (!GetSystemFolder(path, sizeof(path)) || !AppendText(path, sizeof(path), name)) {
        return nullptr;
    }
    return LoadLibraryA(path);
}
