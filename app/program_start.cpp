// The program's own start-up, in place of a C runtime library's, which Windows
// 95 does not have: the process begins here. It builds the program-wide
// objects, runs WinMain with the command line after the program's name,
// destroys the objects in the reverse order and ends the process with the exit
// code that the run decided.
#include <windows.h>

#include "app/command_line.h"
#include "support/system_library.h"

extern "C" {
// The constructors of the program's static objects, as the linker gathers them:
// -1 (or their number), the constructors, a null entry.
extern void (*__CTOR_LIST__[])();
// Where a static object with a destructor registers it, once it is built.
int atexit(void (*handler)());
void ProgramStart();
}

namespace {

// The program-wide objects register one destructor each.
const int kExitHandlerSize = 16;
void (*ExitHandlers[kExitHandlerSize])();
int ExitHandlerCount = 0;

// The compiler lists the constructors so that the last one listed is the
// first to run: that keeps the order in which the objects are defined.
void BuildStaticObjects() {
    int count = 0;
    if (__CTOR_LIST__[0] == reinterpret_cast<void (*)()>(-1)) {
        while (__CTOR_LIST__[count + 1] != nullptr) {
            ++count;
        }
    } else {
        count = static_cast<int>(reinterpret_cast<INT_PTR>(__CTOR_LIST__[0]));
    }
    for (int i = count; i >= 1; --i) {
        __CTOR_LIST__[i]();
    }
}

void DestroyStaticObjects() {
    while (ExitHandlerCount > 0) {
        ExitHandlers[--ExitHandlerCount]();
    }
}

}  // namespace

int atexit(void (*handler)()) {
    if (ExitHandlerCount == kExitHandlerSize) {
        return -1;
    }
    ExitHandlers[ExitHandlerCount++] = handler;
    return 0;
}

// The 32-bit system calls the entry point with a stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) void ProgramStart() {
    // Before anything can load a library by name.
    RestrictLibrarySearch();
    BuildStaticObjects();
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, SkipProgramName(GetCommandLineA()),
                           SW_SHOWDEFAULT);
    DestroyStaticObjects();
    ExitProcess(static_cast<UINT>(exitCode));
}
