// Libraries of the system. Windows looks for a library that is loaded by its
// bare name beside the program and in the current folder before the system
// folder, for every library but a few it always takes from the system: so the
// program loads each library it chooses by its full path in the system folder,
// and keeps those two folders out of the search for the libraries that the
// system loads later on its behalf.
#ifndef VEXLOR_SUPPORT_SYSTEM_LIBRARY_H
#define VEXLOR_SUPPORT_SYSTEM_LIBRARY_H

#include <windows.h>

// Where the system can, only the system folder is searched for a library loaded
// by its bare name from now on (Windows 8, and 7 with its update); else, from
// XP with its first service pack on, at least not the current folder. Older
// systems offer neither.
void RestrictLibrarySearch();

// The library of that name in the system folder, or null when it is not there.
HMODULE LoadSystemLibrary(const char* name);

// A function of a library that is loaded already, fetched at run time because
// not every system has it; null where it is missing. Cast it to its own type.
typedef void (*AnyFunction)();
AnyFunction FindFunction(HMODULE library, const char* name);

#endif
