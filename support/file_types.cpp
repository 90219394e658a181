#include "support/file_types.h"

#include <windows.h>

#include "support/strings.h"
#include "support/system.h"
#include "support/system_library.h"
#include "support/text.h"

namespace {

// Types of programs, scripts, shortcuts and registry files, which Windows runs
// or applies when they are opened, whether or not the system knows to say so;
// each ends with a zero, and the list with a second one.
const char kRunningTypes[] =
    "exefile\0batfile\0cmdfile\0comfile\0piffile\0scrfile\0lnkfile\0regfile\0htafile\0"
    "vbsfile\0vbefile\0jsfile\0jsefile\0wsffile\0wshfile\0mscfile\0cplfile\0inffile\0"
    "scriptletfile\0Msi.Package\0";

// Outside a token of a media type: the separators of RFC 2045.
const char kSeparators[] = "()<>@,;:\\\"/[]?=";

typedef BOOL(WINAPI AssocIsDangerousFunction)(LPCWSTR);

// From XP with its second service pack on.
bool SystemCallsDangerous(const char* progId) {
    HMODULE library = LoadSystemLibrary("shlwapi.dll");
    auto isDangerous =
        reinterpret_cast<AssocIsDangerousFunction*>(FindFunction(library, "AssocIsDangerous"));
    WCHAR wide[kPathSize];
    bool dangerous = isDangerous != nullptr &&
                     MultiByteToWideChar(CP_ACP, 0, progId, -1, wide, kPathSize) != 0 &&
                     isDangerous(wide);
    if (library != nullptr) {
        FreeLibrary(library);
    }
    return dangerous;
}

// The length of the token at text: printable ASCII without separators.
int TokenLength(const char* text) {
    int length = 0;
    while (text[length] > ' ' && text[length] < '\x7F' &&
           FindByte(kSeparators, text[length]) == nullptr) {
        ++length;
    }
    return length;
}

}  // namespace

bool RunsWhatItOpens(const char* progId) {
    for (const char* type = kRunningTypes; *type != '\0'; type += TextLength(type) + 1) {
        if (CompareNames(progId, type) == 0) {
            return true;
        }
    }
    return SystemCallsDangerous(progId);
}

bool IsMediaType(const char* text) {
    int type = TokenLength(text);
    if (type == 0 || text[type] != '/') {
        return false;
    }
    int subtype = TokenLength(text + type + 1);
    return subtype != 0 && text[type + 1 + subtype] == '\0';
}
