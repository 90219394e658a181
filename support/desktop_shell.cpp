#include "support/desktop_shell.h"

#include <windows.h>
#include <exdisp.h>
#include <shldisp.h>
#include <shlobj.h>
#include <shlguid.h>

#include "support/inline_helper.h"
#include "support/system_library.h"
#include "support/text.h"

namespace {

typedef BSTR(WINAPI SysAllocStringFunction)(const OLECHAR*);
typedef void(WINAPI SysFreeStringFunction)(BSTR);

// The shell hands its arguments to another process, which reads a BSTR by its
// length: so the texts are made by the system's own allocator, from the system
// folder's OLEAUT32.DLL, which the program does not import.
struct TextAllocator {
    HMODULE library;
    SysAllocStringFunction* allocate;
    SysFreeStringFunction* free;
};

// The interfaces from the shell's list of windows to the desktop's scripting
// object, each found through the one before it, and released together.
enum Step {
    kShellWindows,
    kDesktopWindow,
    kServices,
    kBrowser,
    kView,
    kBackground,
    kFolderView,
    kApplication,
    kShell,
    kStepCount
};
typedef IUnknown* Steps[kStepCount];

void** Slot(Steps& steps, Step step) {
    return reinterpret_cast<void**>(&steps[step]);
}

template <class Interface>
Interface* At(const Steps& steps, Step step) {
    return static_cast<Interface*>(steps[step]);
}

bool LoadAllocator(TextAllocator& allocator) {
    allocator.library = LoadSystemLibrary("oleaut32.dll");
    allocator.allocate = reinterpret_cast<SysAllocStringFunction*>(
        FindFunction(allocator.library, "SysAllocString"));
    allocator.free =
        reinterpret_cast<SysFreeStringFunction*>(FindFunction(allocator.library, "SysFreeString"));
    return allocator.allocate != nullptr && allocator.free != nullptr;
}

// Null when the text does not fit or is no text of the code page: such a name
// is never cut.
INLINE_HELPER BSTR WideText(const TextAllocator& allocator, const char* text) {
    WCHAR wide[kPathSize];
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide, kPathSize) == 0) {
        return nullptr;
    }
    return allocator.allocate(wide);
}

// The desktop's scripting object, through which the desktop's shell process
// starts what it is given: reached through the view of the desktop window.
bool FindDesktopShell(Steps& steps) {
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                Slot(steps, kShellWindows)))) {
        return false;
    }
    VARIANT desktop = {};
    desktop.vt = VT_I4;
    desktop.lVal = CSIDL_DESKTOP;
    VARIANT noRoot = {};
    long window = 0;
    // S_FALSE: there is no desktop.
    return At<IShellWindows>(steps, kShellWindows)
                   ->FindWindowSW(&desktop, &noRoot, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                                  reinterpret_cast<IDispatch**>(Slot(steps, kDesktopWindow))) ==
               S_OK &&
           SUCCEEDED(steps[kDesktopWindow]->QueryInterface(IID_IServiceProvider,
                                                           Slot(steps, kServices))) &&
           SUCCEEDED(At<IServiceProvider>(steps, kServices)
                         ->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                        Slot(steps, kBrowser))) &&
           SUCCEEDED(
               At<IShellBrowser>(steps, kBrowser)
                   ->QueryActiveShellView(reinterpret_cast<IShellView**>(Slot(steps, kView)))) &&
           SUCCEEDED(
               At<IShellView>(steps, kView)
                   ->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, Slot(steps, kBackground))) &&
           SUCCEEDED(steps[kBackground]->QueryInterface(IID_IShellFolderViewDual,
                                                        Slot(steps, kFolderView))) &&
           SUCCEEDED(
               At<IShellFolderViewDual>(steps, kFolderView)
                   ->get_Application(reinterpret_cast<IDispatch**>(Slot(steps, kApplication)))) &&
           SUCCEEDED(steps[kApplication]->QueryInterface(IID_IShellDispatch2, Slot(steps, kShell)));
}

// A text argument of the shell's call, left empty for a null text; false when the text
// cannot be made.
INLINE_HELPER bool SetText(VARIANT& argument, const TextAllocator& allocator, const char* text) {
    if (text == nullptr) {
        return true;
    }
    argument.vt = VT_BSTR;
    argument.bstrVal = WideText(allocator, text);
    return argument.bstrVal != nullptr;
}

bool Execute(IShellDispatch2* shell, const TextAllocator& allocator, const char* file,
             const char* folder, const char* arguments) {
    VARIANT name = {};
    VARIANT directory = {};
    VARIANT parameters = {};
    VARIANT verb = {};  // the file's default verb
    VARIANT show = {};
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    bool executed = false;
    if (SetText(name, allocator, file) && SetText(directory, allocator, folder) &&
        SetText(parameters, allocator, arguments)) {
        // S_FALSE: the shell could not start it.
        executed = shell->ShellExecute(name.bstrVal, parameters, directory, verb, show) == S_OK;
    }
    const VARIANT* texts[] = {&name, &directory, &parameters};
    for (const VARIANT* text : texts) {
        allocator.free(text->bstrVal);
    }
    return executed;
}

}  // namespace

bool OpenThroughDesktopShell(const char* file, const char* folder, const char* arguments) {
    TextAllocator allocator = {};
    bool opened = false;
    if (LoadAllocator(allocator)) {
        Steps steps = {};
        opened = FindDesktopShell(steps) &&
                 Execute(At<IShellDispatch2>(steps, kShell), allocator, file, folder, arguments);
        for (IUnknown* step : steps) {
            if (step != nullptr) {
                step->Release();
            }
        }
    }
    if (allocator.library != nullptr) {
        FreeLibrary(allocator.library);
    }
    return opened;
}
