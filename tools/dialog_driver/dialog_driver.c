/* Finds a visible dialog by a control it holds and acts on it:
 *   dialog_driver wait  <control id>              waits until such a dialog shows
 *   dialog_driver click <control id> <button id>  clicks a button of that dialog
 *   dialog_driver capture <control id> <file.bmp>  saves what the screen shows of it
 *   dialog_driver texts <control id>              prints its layout direction, its title and
 *                                                 the text of each control, one a line, in UTF-8
 *   dialog_driver places <control id>             prints each control's id and rectangle in the
 *                                                 picture that capture saves (left, top, right,
 *                                                 bottom), one a line
 * A dialog is any visible top-level window of class "#32770" on the desktop.
 * Exits 0 on success, 1 when no such dialog showed within the wait. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const DWORD kWaitLimit = 20000;
static const DWORD kPollPause = 100;

struct Search {
    int controlId;
    HWND found;
};

static BOOL CALLBACK Inspect(HWND window, LPARAM param) {
    struct Search* search = (struct Search*)param;
    char className[16];
    if (IsWindowVisible(window) && GetClassNameA(window, className, sizeof(className)) &&
        strcmp(className, "#32770") == 0 && GetDlgItem(window, search->controlId) != NULL) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

static HWND WaitForDialog(int controlId) {
    DWORD start = GetTickCount();
    for (;;) {
        struct Search search = {controlId, NULL};
        EnumWindows(Inspect, (LPARAM)&search);
        if (search.found != NULL) {
            return search.found;
        }
        if (GetTickCount() - start >= kWaitLimit) {
            return NULL;
        }
        Sleep(kPollPause);
    }
}

/* Copied from the screen as Wine composes it, which also holds windows that the
 * X server has not been shown yet. */
static int CaptureWindow(HWND window, const char* path) {
    RECT rect;
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    BITMAPINFOHEADER info = {sizeof(info), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = NULL;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, (BITMAPINFO*)&info, DIB_RGB_COLORS, &pixels, NULL, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    DWORD stride = ((DWORD)width * 3 + 3) & ~3u;
    DWORD imageSize = stride * (DWORD)height;
    BITMAPFILEHEADER file = {0x4D42, (DWORD)(sizeof(file) + sizeof(info) + imageSize), 0, 0,
                             (DWORD)(sizeof(file) + sizeof(info))};
    info.biSizeImage = imageSize;
    HANDLE out =
        CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    int ok = out != INVALID_HANDLE_VALUE && WriteFile(out, &file, sizeof(file), &written, NULL) &&
             WriteFile(out, &info, sizeof(info), &written, NULL) &&
             WriteFile(out, pixels, imageSize, &written, NULL);
    if (out != INVALID_HANDLE_VALUE) {
        CloseHandle(out);
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return ok ? 0 : 1;
}

/* Line breaks and tabs written out, so that each text keeps to its line. */
static const char* EscapeOf(char c) {
    switch (c) {
        case '\r':
            return "\\r";
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        default:
            return NULL;
    }
}

/* The text as the window holds it, whatever the code page of the program that set it. Asked
 * for by message: GetWindowText gives only the title of another process's window. */
static void PrintText(const char* label, HWND window) {
    WCHAR wide[4096] = L"";
    char utf8[sizeof(wide) / sizeof(wide[0]) * 3];
    SendMessageTimeoutW(window, WM_GETTEXT, sizeof(wide) / sizeof(wide[0]), (LPARAM)wide,
                        SMTO_ABORTIFHUNG, kWaitLimit, NULL);
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof(utf8), NULL, NULL);
    printf("%s\t", label);
    for (int i = 0; i + 1 < length; ++i) {
        const char* escape = EscapeOf(utf8[i]);
        if (escape != NULL) {
            fputs(escape, stdout);
        } else {
            putchar(utf8[i]);
        }
    }
    putchar('\n');
}

static int PrintTexts(HWND dialog) {
    int rightToLeft = (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    printf("direction\t%s\n", rightToLeft ? "RTL" : "LTR");
    PrintText("title", dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != NULL;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char id[16];
        snprintf(id, sizeof(id), "%u", (unsigned)(WORD)GetDlgCtrlID(child));
        PrintText(id, child);
    }
    return fflush(stdout) == 0 ? 0 : 1;
}

static int PrintPlaces(HWND dialog) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != NULL;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place;
        GetWindowRect(child, &place);
        printf("%u\t%ld\t%ld\t%ld\t%ld\n", (unsigned)(WORD)GetDlgCtrlID(child),
               place.left - frame.left, place.top - frame.top, place.right - frame.left,
               place.bottom - frame.top);
    }
    return fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        return 1;
    }
    HWND dialog = WaitForDialog(atoi(argv[2]));
    if (dialog == NULL) {
        return 1;
    }
    if (strcmp(argv[1], "wait") == 0) {
        /* A dialog opened over another may stay unpainted until it is asked to. */
        SetForegroundWindow(dialog);
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (strcmp(argv[1], "click") == 0 && argc >= 4) {
        /* Posted: the click may open a modal dialog that would hold a sent message. */
        PostMessageA(GetDlgItem(dialog, atoi(argv[3])), BM_CLICK, 0, 0);
    }
    if (strcmp(argv[1], "capture") == 0 && argc >= 4) {
        return CaptureWindow(dialog, argv[3]);
    }
    if (strcmp(argv[1], "texts") == 0) {
        return PrintTexts(dialog);
    }
    if (strcmp(argv[1], "places") == 0) {
        return PrintPlaces(dialog);
    }
    return 0;
}
