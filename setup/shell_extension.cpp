#include "setup/shell_extension.h"

#include "registry/registry.h"
#include "support/image_machine.h"
#include "support/system.h"
#include "support/text.h"

namespace {

#define VXAEXT_CLSID "{3C9E5A10-7F2B-4D61-A0C4-58E2D7B91F36}"
#define CLASS_KEY "CLSID\\" VXAEXT_CLSID
#define SERVER_KEY CLASS_KEY "\\InProcServer32"

const char kLibraryName[] = "vxaext.dll";

// What the "off" form does with a row.
enum Removal {
    kDeleteKey,
    kDeleteDefaultThenEmptyKey,  // the key stays when another program put something into it
    kDeleteValue,
    kGoesWithKey,  // another row of the same key deletes it
};

struct ShellExtensionEntry {
    HKEY root;
    const char* key;
    const char* value;
    const char* data;  // null: the full path of the library
    Removal removal;
};

// The class registration: written only when the library is there.
const ShellExtensionEntry kServerEntries[] = {
    {kMachineClasses, CLASS_KEY, "", "Vexlor", kDeleteKey},
    {kMachineClasses, SERVER_KEY, "", nullptr, kDeleteKey},
    {kMachineClasses, SERVER_KEY, "ThreadingModel", "Apartment", kGoesWithKey},
};
const int kServerCount = sizeof(kServerEntries) / sizeof(kServerEntries[0]);

const char kClassId[] = VXAEXT_CLSID;
const char kContextMenu[] = "ContextMenuHandlers";
const char kPropertySheet[] = "PropertySheetHandlers";
const char kDragDrop[] = "DragDropHandlers";
const char kZipClass[] = "Vexlor.ZIP";

// A hook into Explorer: the default value of "<class>\shellex\<handler>",
// or of the key named under it, in the machine's classes.
struct HandlerEntry {
    const char* shellClass;
    const char* handler;
    const char* name;  // null: the handler's key itself
    const char* data;
    Removal removal;
};

// Written in this order, and the approval after them. A key left under a system
// class would make Explorer try "Vexlor" as a class at every click.
const HandlerEntry kHandlerEntries[] = {
    {"Vexlor", kContextMenu, kClassId, "", kDeleteKey},
    {"Vexlor", kPropertySheet, kClassId, "", kDeleteKey},
    {kZipClass, kContextMenu, kClassId, "", kDeleteKey},
    {kZipClass, kPropertySheet, kClassId, "", kDeleteKey},
    {"exefile", kPropertySheet, kClassId, "", kDeleteKey},
    {"Vexlor", "DropHandler", nullptr, kClassId, kDeleteKey},
    {kZipClass, "DropHandler", nullptr, kClassId, kDeleteKey},
    {"*", kContextMenu, "Vexlor", kClassId, kDeleteDefaultThenEmptyKey},
    {"Folder", kContextMenu, "Vexlor", kClassId, kDeleteDefaultThenEmptyKey},
    {"Folder", kDragDrop, "Vexlor", kClassId, kDeleteDefaultThenEmptyKey},
    {"Drive", kDragDrop, "Vexlor", kClassId, kDeleteDefaultThenEmptyKey},
    {"Directory", kContextMenu, "Vexlor", kClassId, kDeleteDefaultThenEmptyKey},
    {"Directory", kDragDrop, "Vexlor", kClassId, kDeleteDefaultThenEmptyKey},
};

const ShellExtensionEntry kApproval = {
    HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
    kClassId, "Vexlor shell extension", kDeleteValue};

// Writes the row when on, else removes it as its removal says.
void ApplyEntry(const ShellExtensionEntry& entry, bool on, const char* libraryPath) {
    if (on) {
        SetRegString(entry.root, entry.key, entry.value,
                     entry.data != nullptr ? entry.data : libraryPath);
        return;
    }
    switch (entry.removal) {
        case kDeleteKey:
            DeleteRegKey(entry.root, entry.key);
            break;
        case kDeleteDefaultThenEmptyKey:
            DeleteRegValue(entry.root, entry.key, "");
            DeleteRegKeyIfEmpty(entry.root, entry.key);
            break;
        case kDeleteValue:
            DeleteRegValue(entry.root, entry.key, entry.value);
            break;
        case kGoesWithKey:
            break;
    }
}

// Explorer of each bitness looks for its extensions in its own view of the
// registry, and loads only a library of its bitness: so the library is
// registered in the view of the machine it was built for. On 32-bit Windows
// there is one view; a library of another kind goes where the program's own
// registrations go.
REGSAM LibraryView(const char* libraryPath) {
    if (!RunsOn64BitWindows()) {
        return 0;
    }
    switch (ReadImageMachine(libraryPath)) {
        case IMAGE_FILE_MACHINE_I386:
            return KEY_WOW64_32KEY;
        case IMAGE_FILE_MACHINE_AMD64:
        case IMAGE_FILE_MACHINE_ARM64:
            return KEY_WOW64_64KEY;
    }
    return 0;
}

// The class is registered only when the library is there (a path cut to fit
// would register some other file as the server), and removed backwards: a key
// holding a subkey cannot be deleted.
void ApplyEntries(bool on, bool present, const char* libraryPath) {
    if (!on || present) {
        for (int i = 0; i < kServerCount; ++i) {
            ApplyEntry(kServerEntries[on ? i : kServerCount - 1 - i], on, libraryPath);
        }
    }
    for (const HandlerEntry& handler : kHandlerEntries) {
        char key[kKeyNameSize];
        FormatText(key, sizeof(key),
                   handler.name != nullptr ? "%s\\shellex\\%s\\%s" : "%s\\shellex\\%s",
                   handler.shellClass, handler.handler, handler.name);
        const ShellExtensionEntry entry = {kMachineClasses, key, "", handler.data, handler.removal};
        ApplyEntry(entry, on, libraryPath);
    }
    ApplyEntry(kApproval, on, libraryPath);
}

}  // namespace

void ApplyShellExtension(const SetupOptions& options) {
    char libraryPath[kPathSize];
    const bool present =
        PathBesideProgram(kLibraryName, libraryPath, kPathSize) && FileExists(libraryPath);
    if (options.Flags[kShellExtensionFlag] != 0) {
        RegistryView view(present ? LibraryView(libraryPath) : 0);
        ApplyEntries(true, present, libraryPath);
        return;
    }
    // Whichever view a setup chose, or an earlier version wrote.
    const REGSAM kViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
    const int views = RunsOn64BitWindows() ? 2 : 1;
    for (int i = 0; i < views; ++i) {
        RegistryView view(views > 1 ? kViews[i] : 0);
        ApplyEntries(false, present, libraryPath);
    }
}
