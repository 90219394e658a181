/* A do-nothing Win32 GUI program that loads the same system libraries at start
   as uninstall.exe: the yardstick for the program's own start-up cost. A run
   without work makes no call into them, and neither does this program. */
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

/* One function of each library, so that each is imported and loaded. */
static const void* const kImported[] = {
    (const void*)RegCloseKey,   (const void*)DeleteObject, (const void*)OleInitialize,
    (const void*)ShellExecuteA, (const void*)MessageBoxA,  (const void*)GetFileVersionInfoSizeA,
};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    /* Read through a volatile pointer, so that the table and its imports stay. */
    const void* const* volatile imported = kImported;
    return imported[0] == NULL;
}
