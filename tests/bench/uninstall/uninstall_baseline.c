/* The floor of the uninstall benchmark: deletes the entries of "Uninstall.lst"
   in the current folder with exactly one call each, and does nothing else. It
   goes from the last line to the first, so that every folder, listed before its
   contents, goes after them, however deep it lies. In the benchmark's layouts
   folder names hold no dot and file names do, which tells which call to make.

   With "/necessary" it also does the two things that every uninstall must do
   besides the deletions, and nothing more: it asks the shell for the folders
   that hold Vexlor's shortcuts, and starts the command interpreter that runs
   the clean-up script. What the uninstall costs beyond that is its own.

   With "/durable" as well it also makes durable what it would hand to the
   script, as the uninstall does before it deletes the list: it writes a file
   of a script's size to the temp folder and flushes it to the disk, and
   flushes each root of the registry. Over "/necessary" alone that is the cost
   of the uninstall's durability. */
#include <windows.h>
#include <shlobj.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kLineSize = 2048, kFirstCapacity = 1024 };

static void TrimLineEnd(char* line) {
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) {
        line[--length] = '\0';
    }
}

/* Every entry of the list, in list order; NULL when memory runs out. */
static char** ReadEntries(FILE* list, int* count) {
    int capacity = 0;
    char** entries = NULL;
    char line[kLineSize];
    *count = 0;
    while (fgets(line, sizeof(line), list) != NULL) {
        TrimLineEnd(line);
        if (line[0] == '\0') {
            continue;
        }
        if (*count == capacity) {
            capacity = capacity == 0 ? kFirstCapacity : capacity * 2;
            char** grown = (char**)realloc(entries, (size_t)capacity * sizeof(char*));
            if (grown == NULL) {
                return NULL;
            }
            entries = grown;
        }
        entries[*count] = _strdup(line);
        if (entries[*count] == NULL) {
            return NULL;
        }
        ++*count;
    }
    return entries;
}

typedef BOOL(WINAPI* SpecialFolderPathFunction)(HWND, LPSTR, int, BOOL);

/* The shell is loaded here, not imported, so that the floor itself never loads it. */
static void LocateShortcutFolders(void) {
    static const int kFolders[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_STARTMENU,
                                   CSIDL_PROGRAMS,         CSIDL_COMMON_DESKTOPDIRECTORY,
                                   CSIDL_COMMON_STARTMENU, CSIDL_COMMON_PROGRAMS};
    HMODULE shell = LoadLibraryA("shell32.dll");
    if (shell == NULL) {
        return;
    }
    SpecialFolderPathFunction folderPath =
        (SpecialFolderPathFunction)(void (*)(void))GetProcAddress(shell, "SHGetSpecialFolderPathA");
    char path[MAX_PATH];
    for (size_t i = 0; folderPath != NULL && i < sizeof(kFolders) / sizeof(kFolders[0]); ++i) {
        folderPath(NULL, path, kFolders[i], FALSE);
    }
}

static void StartInterpreter(void) {
    char command[kLineSize];
    char interpreter[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("COMSPEC", interpreter, sizeof(interpreter));
    if (length == 0 || length >= sizeof(interpreter) ||
        snprintf(command, sizeof(command), "\"%s\" /c rem", interpreter) >= (int)sizeof(command)) {
        return;
    }
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    if (CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

enum { kScriptSize = 2048 };

static void MakeDurable(void) {
    static const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    char path[MAX_PATH];
    DWORD length = GetTempPathA(sizeof(path), path);
    if (length == 0 || length + sizeof("durable.bat") > sizeof(path)) {
        return;
    }
    strcat(path, "durable.bat");
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        static char script[kScriptSize];
        DWORD written = 0;
        memset(script, 'r', sizeof(script));
        WriteFile(file, script, sizeof(script), &written, NULL);
        FlushFileBuffers(file);
        CloseHandle(file);
        DeleteFileA(path);
    }
    for (size_t i = 0; i < sizeof(kRoots) / sizeof(kRoots[0]); ++i) {
        RegFlushKey(kRoots[i]);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)show;
    FILE* list = fopen("Uninstall.lst", "rb");
    if (list == NULL) {
        return 1;
    }
    int count = 0;
    char** entries = ReadEntries(list, &count);
    fclose(list);
    if (entries == NULL) {
        return 2;
    }
    for (int i = count - 1; i >= 0; --i) {
        const char* name = strrchr(entries[i], '\\');
        name = name != NULL ? name + 1 : entries[i];
        if (strchr(name, '.') != NULL) {
            DeleteFileA(entries[i]);
        } else {
            RemoveDirectoryA(entries[i]);
        }
        free(entries[i]);
    }
    free(entries);
    if (strstr(commandLine, "/necessary") != NULL) {
        LocateShortcutFolders();
        if (strstr(commandLine, "/durable") != NULL) {
            MakeDurable();
        }
        StartInterpreter();
    }
    return 0;
}
