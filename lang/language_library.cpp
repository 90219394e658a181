#include "lang/language_library.h"

#include "support/characters.h"
#include "support/system.h"
#include "support/text.h"

HINSTANCE ResourceModule = nullptr;
HINSTANCE ProgramInstance = nullptr;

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
            library = LoadLibraryA(libraryPath);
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

HINSTANCE DialogModule(const char* name) {
    return FindResourceA(ResourceModule, name, RT_DIALOG) != nullptr ? ResourceModule
                                                                     : ProgramInstance;
}
