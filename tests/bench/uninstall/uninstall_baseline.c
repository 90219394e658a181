/* The floor of the uninstall benchmark: deletes the entries of "Uninstall.lst"
   in the current folder with exactly one call each, and does nothing else. It
   goes from the last line to the first, so that every folder, listed before its
   contents, goes after them, however deep it lies. In the benchmark's layouts
   folder names hold no dot and file names do, which tells which call to make. */
#include <windows.h>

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
    return 0;
}
