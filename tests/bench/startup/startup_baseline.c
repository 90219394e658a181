/* A do-nothing Win32 GUI program that starts as uninstall.exe starts: no C
   library, the same system libraries loaded at start, and the one call that
   the program makes before anything else, which keeps the program's folder
   out of the search for libraries. The yardstick for the program's own
   start-up cost. */
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

/* One function of each library, so that each is imported and loaded. */
static const void* const kImported[] = {
    (const void*)RegCloseKey,   (const void*)DeleteObject, (const void*)OleInitialize,
    (const void*)ShellExecuteA, (const void*)MessageBoxA,
};

typedef BOOL(WINAPI SetDefaultDllDirectoriesFunction)(DWORD);

void BaselineStart(void) {
    /* Read through a volatile pointer, so that the table and its imports stay. */
    const void* const* volatile imported = kImported;
    FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (found != NULL) {
        ((SetDefaultDllDirectoriesFunction*)(void (*)(void))found)(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    ExitProcess(imported[0] == NULL);
}
