// The optional language library "vxalng.dll" beside the program: when it loads,
// dialogs, the icon and message strings come from it instead of the program.
// On the NT family it is read as data, so that none of its code runs with the
// program's rights.
#ifndef VEXLOR_LANG_LANGUAGE_LIBRARY_H
#define VEXLOR_LANG_LANGUAGE_LIBRARY_H

#include <windows.h>

// The module resources are loaded from: the library while it is loaded, else the program.
// Loaded as data, its handle serves the resource functions and dialogs alone, never
// GetModuleFileNameA or GetProcAddress.
extern HINSTANCE ResourceModule;
// The program's own instance.
extern HINSTANCE ProgramInstance;

class ExtResource {
  public:
    ExtResource() = default;
    ~ExtResource();
    ExtResource(const ExtResource&) = delete;
    ExtResource& operator=(const ExtResource&) = delete;

    // Loads "vxalng.dll" from the folder of path, or of the program when path is null.
    void Load(HINSTANCE instance, const char* path);
    // Releases the library, so that its file can be deleted; resources come from the program again.
    void Free();

  private:
    bool Loaded = false;
};

extern ExtResource LanguageLibrary;

// A resource's bytes, as long as the module that holds them stays loaded.
struct ResourceBytes {
    const void* data;
    int size;
};

// The resource of that name and type in module; false when the module has none.
bool FindResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type, ResourceBytes& found);
// The dialog template of that name: the language library's while it is loaded
// and has one, else the program's.
bool FindDialogTemplate(const char* name, ResourceBytes& found);

#endif
