/* Runs a program as a user who answers at once: every message box it shows is
 * answered as soon as it appears, the question with Yes and any other with OK.
 * Prints the seconds from the program's start to the answer of the question, if
 * it asked one, and ends with the program's exit code. The benchmark starts the
 * silent uninstall through it too, so that both runs carry the same cost of
 * this program.
 *   bench_driver PROGRAM [ARGUMENTS]
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static const DWORD kRunLimit = 1800000;
/* Between two looks for a box: often enough that an answer comes at once, seldom
 * enough that the looks, each a round of calls into the wineserver, do not slow
 * the program that is being timed. */
static const DWORD kLookPause = 10;
/* A message box's text is the static control of this id. */
static const int kMessageBoxTextId = 0xFFFF;

struct Search {
    DWORD processId;
    HWND box;
};

static BOOL CALLBACK FindBox(HWND window, LPARAM param) {
    struct Search* search = (struct Search*)param;
    DWORD owner = 0;
    char className[16];
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) &&
        GetClassNameA(window, className, sizeof(className)) && strcmp(className, "#32770") == 0 &&
        GetDlgItem(window, kMessageBoxTextId) != NULL) {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    char commandLine[1024];
    snprintf(commandLine, sizeof(commandLine), "\"%s\"%s%s", argv[1], argc > 2 ? " " : "",
             argc > 2 ? argv[2] : "");
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        return 2;
    }
    HWND answered = NULL;
    DWORD start = GetTickCount();
    LARGE_INTEGER frequency, started, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    while (WaitForSingleObject(process.hProcess, kLookPause) == WAIT_TIMEOUT) {
        if (GetTickCount() - start > kRunLimit) {
            TerminateProcess(process.hProcess, 2);
            return 2;
        }
        struct Search search = {process.dwProcessId, NULL};
        EnumWindows(FindBox, (LPARAM)&search);
        /* Answered once: a box goes a moment after its button is pressed. */
        if (search.box != NULL && search.box != answered && IsWindowEnabled(search.box)) {
            HWND yes = GetDlgItem(search.box, IDYES);
            PostMessageA(yes != NULL ? yes : GetDlgItem(search.box, IDOK), BM_CLICK, 0, 0);
            answered = search.box;
            if (yes != NULL) {
                QueryPerformanceCounter(&now);
                printf("confirmed after %.6f s\n",
                       (double)(now.QuadPart - started.QuadPart) / (double)frequency.QuadPart);
                fflush(stdout);
            }
        }
    }
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    return (int)code;
}
