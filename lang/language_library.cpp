#include "lang/language_library.h"

#include "support/characters.h"
#include "support/system.h"
#include "support/text.h"

HINSTANCE ResourceModule = nullptr;
HINSTANCE ProgramInstance = nullptr;

namespace {

// From Vista on the file is also kept from being changed while it is mapped, and mapped as
// an image, which the resource functions read as the loader would.
const int kFirstExclusiveDataVersion = 6;

// The 9x family's USER takes resources only from a module loaded as code; it has
// no rights to protect either.
HMODULE LoadLanguageLibrary(const char* path) {
    int ntMajor = WinNtMajorVersion();
    if (ntMajor == 0) {
        return LoadLibraryA(path);
    }
    DWORD asData = ntMajor >= kFirstExclusiveDataVersion
                       ? LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE
                       : LOAD_LIBRARY_AS_DATAFILE;
    return LoadLibraryExA(path, nullptr, asData);
}

}  // namespace

ExtResource::~ExtResource() {
    Free();
}

void ExtResource::Load(HINSTANCE instance, const char* path) {
    Free();
    char libraryPath[kPathSize] = "";
    bool formed = path != nullptr ? CopyText(libraryPath, sizeof(libraryPath), path)
                                  : GetProgramPath(libraryPath, sizeof(libraryPath));
    HMODULE library = nullptr;
    if (formed) {
        char* name = GetNamePart(libraryPath);
        // By its full path only: the system's search path is never used.
        if (CopyText(name, static_cast<int>(sizeof(libraryPath) - (name - libraryPath)),
                     "vxalng.dll")) {
            library = LoadLanguageLibrary(libraryPath);
        }
    }
    Loaded = library != nullptr;
    ResourceModule = Loaded ? library : instance;
    ProgramInstance = instance;
}

void ExtResource::Free() {
    if (Loaded) {
        FreeLibrary(ResourceModule);
        ResourceModule = ProgramInstance;
        Loaded = false;
    }
}

bool FindResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type, ResourceBytes& found) {
    HRSRC resource = FindResourceA(module, name, type);
    if (resource == nullptr) {
        return false;
    }
    HGLOBAL loaded = LoadResource(module, resource);
    found.size = static_cast<int>(SizeofResource(module, resource));
    found.data = loaded != nullptr ? LockResource(loaded) : nullptr;
    return found.data != nullptr;
}

bool FindDialogTemplate(const char* name, ResourceBytes& found) {
    return FindResourceBytes(ResourceModule, name, RT_DIALOG, found) ||
           FindResourceBytes(ProgramInstance, name, RT_DIALOG, found);
}
