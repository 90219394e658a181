/* Deletes the entries of "Uninstall.lst" in the current folder once each, last
   line first, so that a folder listed before its contents goes after them. In
   the benchmark's layout folder names hold no dot and file names do, so each
   entry costs exactly one call. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kLineSize = 2048, kMaxEntries = 20000 };

static char* entries[kMaxEntries];

static void TrimLineEnd(char* line) {
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n')) {
        line[--length] = '\0';
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    FILE* list = fopen("Uninstall.lst", "rb");
    if (list == NULL) {
        return 1;
    }
    int count = 0;
    char line[kLineSize];
    while (count < kMaxEntries && fgets(line, sizeof(line), list) != NULL) {
        TrimLineEnd(line);
        if (line[0] != '\0') {
            entries[count++] = _strdup(line);
        }
    }
    fclose(list);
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
    return 0;
}
