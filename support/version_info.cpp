#include "support/version_info.h"

#include <windows.h>

#include "support/text.h"

namespace {

const char kTranslations[] = "\\VarFileInfo\\Translation";
// "\StringFileInfo\<language><code page>\<name>"
const int kStringPathSize = 128;

struct Translation {
    WORD language;
    WORD codePage;
};

}  // namespace

bool GetVersionString(const char* fileName, const char* name, char* text, int size) {
    text[0] = '\0';
    DWORD unused = 0;
    DWORD infoSize = GetFileVersionInfoSizeA(fileName, &unused);
    char info[kVersionInfoSize];
    if (infoSize == 0 || infoSize > sizeof(info) ||
        !GetFileVersionInfoA(fileName, 0, infoSize, info)) {
        return false;
    }
    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info, kTranslations, &found, &length) || length < sizeof(Translation)) {
        return false;
    }
    const Translation* first = static_cast<const Translation*>(found);
    char path[kStringPathSize];
    if (!FormatText(path, sizeof(path), "\\StringFileInfo\\%04x%04x\\%s", first->language,
                    first->codePage, name) ||
        !VerQueryValueA(info, path, &found, &length) || length == 0) {
        return false;
    }
    if (!CopyText(text, size, static_cast<const char*>(found))) {
        text[0] = '\0';
        return false;
    }
    return text[0] != '\0';
}
