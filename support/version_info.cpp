/*
 * Reads one named string from a file's version resource through version.dll, which the
 * VersionLibrary class loads from the system folder and frees when the call returns.
 * GetVersionString empties text first, then reads the whole resource into a stack buffer, takes
 * the first entry of its translation table and builds the string's path from it. Each failed step
 * returns false with text still empty.
 */
#include "support/version_info.h"

#include <windows.h>

#include "support/system_library.h"
#include "support/text.h"

namespace {

const char kTranslations[] = "\\VarFileInfo\\Translation";
// "\StringFileInfo\<language><code page>\<name>"
const int kStringPathSize = 128;

// One entry of the translation table; only the first is read, and a table shorter than one entry
// fails the call.
struct Translation {
    WORD language;
    WORD codePage;
};

typedef DWORD(WINAPI InfoSizeFunction)(LPCSTR, LPDWORD);
typedef BOOL(WINAPI InfoFunction)(LPCSTR, DWORD, DWORD, LPVOID);
typedef BOOL(WINAPI QueryFunction)(LPCVOID, LPCSTR, LPVOID*, PUINT);

// The version library, from the system folder: a copy beside the program would
// otherwise be loaded first, and the setup runs with administrator rights.
class VersionLibrary {
  public:
    VersionLibrary() : library_(LoadSystemLibrary("version.dll")) {
        infoSize =
            reinterpret_cast<InfoSizeFunction*>(FindFunction(library_, "GetFileVersionInfoSizeA"));
        info = reinterpret_cast<InfoFunction*>(FindFunction(library_, "GetFileVersionInfoA"));
        query = reinterpret_cast<QueryFunction*>(FindFunction(library_, "VerQueryValueA"));
    }
    ~VersionLibrary() {
        if (library_ != nullptr) {
            FreeLibrary(library_);
        }
    }
    VersionLibrary(const VersionLibrary&) = delete;
    VersionLibrary& operator=(const VersionLibrary&) = delete;

    // A function not found leaves its pointer null, so every caller must check this before calling
    // any of the three.
    bool Loaded() const { return infoSize != nullptr && info != nullptr && query != nullptr; }

    InfoSizeFunction* infoSize;
    InfoFunction* info;
    QueryFunction* query;

  private:
    HMODULE library_;
};

}  // namespace

bool GetVersionString(const char* fileName, const char* name, char* text, int size) {
    text[0] = '\0';
    VersionLibrary version;
    if (!version.Loaded()) {
        return false;
    }
    DWORD unused = 0;
    DWORD infoSize = version.infoSize(fileName, &unused);
    char info[kVersionInfoSize];
    // Size 0 means no resource; a larger one is refused, not read in part.
    if (infoSize == 0 || infoSize > sizeof(info) || !version.info(fileName, 0, infoSize, info)) {
        return false;
    }
    void* found = nullptr;
    UINT length = 0;
    if (!version.query(info, kTranslations, &found, &length) || length < sizeof(Translation)) {
        return false;
    }
    const Translation* first = static_cast<const Translation*>(found);
    char path[kStringPathSize];
    // Language 0x0409, code page 0x04B0 and "ProductVersion" give
    // "\StringFileInfo\040904b0\ProductVersion"; a path over 128 bytes is cut and fails.
    if (!FormatText(path, sizeof(path), "\\StringFileInfo\\%04x%04x\\%s", first->language,
                    first->codePage, name) ||
        !version.query(info, path, &found, &length) || length == 0) {
        return false;
    }
    // A cut string is never kept in part.
    if (!CopyText(text, size, static_cast<const char*>(found))) {
        text[0] = '\0';
        return false;
    }
    // An empty string counts as missing.
    return text[0] != '\0';
}
