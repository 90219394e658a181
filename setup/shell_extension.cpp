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
const int kServerCount = sizeof(kServerEntries) / sizeof(kServerEntries[0]);

const char kClassId[] = VXAEXT_CLSID;
const char kContextMenu[] = "ContextMenuHandlers";
const char kPropertySheet[] = "PropertySheetHandlers";
const char kDragDrop[] = "DragDropHandlers";
const char kZipClass[] = "Vexlor.ZIP";

// A hook into Explorer: the default value of "<class>\shellex\<handler>",
// or of the key named under it, in HKEY_CLASSES_ROOT.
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

}  // namespace

void ApplyShellExtension(const SetupOptions& options) {
    const bool on = options.Flags[kShellExtensionFlag] != 0;
    char libraryPath[kPathSize];
    // The class is registered only when the library is there (a path cut to fit
    // would register some other file as the server), and removed backwards: a
    // key holding a subkey cannot be deleted.
    if (!on ||
        (PathBesideProgram(kLibraryName, libraryPath, kPathSize) && FileExists(libraryPath))) {
        for (int i = 0; i < kServerCount; ++i) {
            ApplyEntry(kServerEntries[on ? i : kServerCount - 1 - i], on, libraryPath);
        }
    }
    for (const HandlerEntry& handler : kHandlerEntries) {
        char key[kKeyNameSize];
        FormatText(key, sizeof(key),
                   handler.name != nullptr ? "%s\\shellex\\%s\\%s" : "%s\\shellex\\%s",
                   handler.shellClass, handler.handler, handler.name);
        const ShellExtensionEntry entry = {HKEY_CLASSES_ROOT, key, "", handler.data,
                                           handler.removal};
        ApplyEntry(entry, on, libraryPath);
    }
    ApplyEntry(kApproval, on, libraryPath);
}
