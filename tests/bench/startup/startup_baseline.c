#include <windows.h>
#include <ole2.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    (void)commandLine;
    (void)show;
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, sizeof(path) - sizeof("\\riched32.dll"));
    lstrcatA(length != 0 ? path : lstrcpyA(path, ""), "\\riched32.dll");
    OleInitialize(NULL);
    HMODULE richEdit = LoadLibraryA(path);
    LoadIconA(instance, "VXAICON");
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    if (richEdit != NULL) {
        FreeLibrary(richEdit);
    }
    OleUninitialize();
    DeleteObject(font);
    return 0;
}
