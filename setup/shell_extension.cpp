#include "setup/shell_extension.h"

#include "registry/registry.h"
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
    {HKEY_CLASSES_ROOT, CLASS_KEY, "", "Vexlor", kDeleteKey},
    {HKEY_CLASSES_ROOT, SERVER_KEY, "", nullptr, kDeleteKey},
    {HKEY_CLASSES_ROOT, SERVER_KEY, "ThreadingModel", "Apartment", kGoesWithKey},
};

// The hooks into Explorer and the approval, written in this order. A key left
// under a system class would make Explorer try "Vexlor" as a class at every click.
const ShellExtensionEntry kHandlerEntries[] = {
    {HKEY_CLASSES_ROOT, "Vexlor\\shellex\\ContextMenuHandlers\\" VXAEXT_CLSID, "", "", kDeleteKey},
    {HKEY_CLASSES_ROOT, "Vexlor\\shellex\\PropertySheetHandlers\\" VXAEXT_CLSID, "", "",
     kDeleteKey},
    {HKEY_CLASSES_ROOT, "Vexlor.ZIP\\shellex\\ContextMenuHandlers\\" VXAEXT_CLSID, "", "",
     kDeleteKey},
    {HKEY_CLASSES_ROOT, "Vexlor.ZIP\\shellex\\PropertySheetHandlers\\" VXAEXT_CLSID, "", "",
     kDeleteKey},
    {HKEY_CLASSES_ROOT, "exefile\\shellex\\PropertySheetHandlers\\" VXAEXT_CLSID, "", "",
     kDeleteKey},
    {HKEY_CLASSES_ROOT, "Vexlor\\shellex\\DropHandler", "", VXAEXT_CLSID, kDeleteKey},
    {HKEY_CLASSES_ROOT, "Vexlor.ZIP\\shellex\\DropHandler", "", VXAEXT_CLSID, kDeleteKey},
    {HKEY_CLASSES_ROOT, "*\\shellex\\ContextMenuHandlers\\Vexlor", "", VXAEXT_CLSID,
     kDeleteDefaultThenEmptyKey},
    {HKEY_CLASSES_ROOT, "Folder\\shellex\\ContextMenuHandlers\\Vexlor", "", VXAEXT_CLSID,
     kDeleteDefaultThenEmptyKey},
    {HKEY_CLASSES_ROOT, "Folder\\shellex\\DragDropHandlers\\Vexlor", "", VXAEXT_CLSID,
     kDeleteDefaultThenEmptyKey},
    {HKEY_CLASSES_ROOT, "Drive\\shellex\\DragDropHandlers\\Vexlor", "", VXAEXT_CLSID,
     kDeleteDefaultThenEmptyKey},
    {HKEY_CLASSES_ROOT, "Directory\\shellex\\ContextMenuHandlers\\Vexlor", "", VXAEXT_CLSID,
     kDeleteDefaultThenEmptyKey},
    {HKEY_CLASSES_ROOT, "Directory\\shellex\\DragDropHandlers\\Vexlor", "", VXAEXT_CLSID,
     kDeleteDefaultThenEmptyKey},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved",
     VXAEXT_CLSID, "Vexlor shell extension", kDeleteValue},
};

void WriteEntry(const ShellExtensionEntry& entry, const char* libraryPath) {
    SetRegString(entry.root, entry.key, entry.value,
                 entry.data != nullptr ? entry.data : libraryPath);
}

void RemoveEntry(const ShellExtensionEntry& entry) {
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

void RegisterShellExtension() {
    char libraryPath[kPathSize];
    // A path cut to fit would register some other file as the server.
    if (PathBesideProgram(kLibraryName, libraryPath, kPathSize) && FileExists(libraryPath)) {
        for (const ShellExtensionEntry& entry : kServerEntries) {
            WriteEntry(entry, libraryPath);
        }
    }
    for (const ShellExtensionEntry& entry : kHandlerEntries) {
        WriteEntry(entry, libraryPath);
    }
}

void UnregisterShellExtension() {
    // Backwards through the class rows: a key holding a subkey cannot be deleted.
    const int serverCount = sizeof(kServerEntries) / sizeof(kServerEntries[0]);
    for (int i = serverCount - 1; i >= 0; --i) {
        RemoveEntry(kServerEntries[i]);
    }
    for (const ShellExtensionEntry& entry : kHandlerEntries) {
        RemoveEntry(entry);
    }
}

}  // namespace

void ApplyShellExtension(const SetupOptions& options) {
    if (options.Flags[kShellExtensionFlag]) {
        RegisterShellExtension();
    } else {
        UnregisterShellExtension();
    }
}
