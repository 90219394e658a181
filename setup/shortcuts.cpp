#include "setup/shortcuts.h"

#include "lang/messages.h"
#include "setup/program_registration.h"
#include "support/changes.h"
#include "support/characters.h"
#include "support/file_changes.h"
#include "support/link_safe_removal.h"
#include "support/system.h"
#include "support/system_library.h"
#include "support/text.h"
#include "support/strings.h"

#include <objidl.h>
#include <shlobj.h>

namespace {

const char kLinkFile[] = "Vexlor.lnk";
const char kGroupFolder[] = "Vexlor";
const char kLinkExtension[] = ".lnk";

// The places of the shortcuts and of the program group. On the NT family they
// go into the folders of all users, which only administrators can change; the
// user's own folders, which the user's programs can turn into links to
// anywhere, only lose what an earlier version put there, once its choice is
// off. The 9x family has only the user's folders.
// Every folder number and choice fits a byte.
struct ShortcutPlace {
    BYTE userFolder;
    BYTE commonFolder;
    BYTE flag;
    bool group;
    // The user may keep a desktop shortcut of that name pointing elsewhere; the
    // Start-menu one is written anew each time.
    bool keepExisting;
};

const ShortcutPlace kShortcutPlaces[] = {
    {CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY, kDesktopShortcutFlag, false, true},
    {CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU, kStartMenuShortcutFlag, false, false},
    {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, kProgramGroupFlag, true, false},
};

// The program group's shortcuts, named by a message (0: the group's own name).
struct GroupShortcut {
    int nameMessage;
    const char* target;
};

const GroupShortcut kGroupShortcuts[] = {
    {0, kVexlorProgram},
    {MSG_HELP_TITLE, "Vexlor.hlp"},
    {MSG_MANUAL_TITLE, "Vxa.txt"},
};

// A translated name with one of these cannot be a file name; with a separator it
// would even place the shortcut outside the group.
const char kNotInFileNames[] = "\\/:*?\"<>|";

bool IsFileName(const char* name) {
    if (name[0] == '\0') {
        return false;
    }
    // Stepping by characters: a trailing byte of a double-byte character may equal '\' or '|'.
    for (const char* p = name; *p != '\0'; p = NextCharacter(p)) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < ' ' || (NextCharacter(p) == p + 1 &&
                        FindByte(kNotInFileNames, static_cast<char>(c)) != nullptr)) {
            return false;
        }
    }
    return true;
}

typedef BOOL(WINAPI SpecialFolderPathFunction)(HWND, LPSTR, int, BOOL);

// Shells from version 4.71 on (98, 2000 and later, and 95 and NT 4.0 with the
// desktop update) give a folder's path in one call, at a fraction of the cost of
// an item list; the first versions only through the item list.
SpecialFolderPathFunction* FindSpecialFolderPath() {
    return reinterpret_cast<SpecialFolderPathFunction*>(
        FindFunction(GetModuleHandleA("shell32.dll"), "SHGetSpecialFolderPathA"));
}

// The shell folder's path, into at least MAX_PATH bytes, without creating the folder.
bool GetFolderPath(IMalloc* allocator, int folder, char* path) {
    SpecialFolderPathFunction* specialFolderPath = FindSpecialFolderPath();
    if (specialFolderPath != nullptr) {
        return specialFolderPath(nullptr, path, folder, FALSE) != FALSE;
    }
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folder, &items)) || items == nullptr) {
        return false;
    }
    BOOL found = SHGetPathFromIDListA(items, path);
    allocator->Free(items);
    return found != FALSE;
}

// The shell folder's path with name appended; false when the folder cannot be
// found or the path does not fit.
bool LocateInFolder(IMalloc* allocator, int folder, const char* name, char* path, int size) {
    if (!GetFolderPath(allocator, folder, path)) {
        return false;
    }
    AppendSeparator(path, size);
    return AppendText(path, size, name);
}

void ApplyProgramLink(const char* linkPath, const ShortcutPlace& place, const SetupOptions& options,
                      const char* programPath) {
    // A setup cut off while it wrote the link left it beside its place.
    RecoverReplacedFile(linkPath);
    if (!options.Flags[place.flag]) {
        RemoveFile(linkPath);
    } else if (programPath[0] != '\0' && !(place.keepExisting && FileExists(linkPath))) {
        CreateShortcut(programPath, linkPath, GetMessageText(MSG_SHORTCUT_DESCRIPTION));
    }
}

// The link file of a group shortcut; false when its name cannot name a file.
bool GroupLinkPath(const char* groupPath, const GroupShortcut& shortcut, char* linkPath) {
    const char* name =
        shortcut.nameMessage != 0 ? GetMessageText(shortcut.nameMessage) : kGroupFolder;
    if (!IsFileName(name) || !CopyText(linkPath, kPathSize, groupPath)) {
        return false;
    }
    AppendSeparator(linkPath, kPathSize);
    return AppendText(linkPath, kPathSize, name) && AppendText(linkPath, kPathSize, kLinkExtension);
}

void CreateGroupShortcut(const char* groupPath, const GroupShortcut& shortcut) {
    char target[kPathSize];
    char linkPath[kPathSize];
    if (PathBesideProgram(shortcut.target, target, kPathSize) &&
        GroupLinkPath(groupPath, shortcut, linkPath)) {
        CreateShortcut(target, linkPath, GetMessageText(MSG_SHORTCUT_DESCRIPTION));
    }
}

void ApplyGroup(const char* groupPath, const SetupOptions& options, char* programToStart) {
    if (!options.Flags[kProgramGroupFlag]) {
        RemoveGroup(groupPath);
        return;
    }
    if (programToStart != nullptr) {
        CopyText(programToStart, kPathSize, groupPath);
    }
    MakeFolder(groupPath);
    for (const GroupShortcut& shortcut : kGroupShortcuts) {
        CreateGroupShortcut(groupPath, shortcut);
    }
}

// An earlier version's shortcuts in a group of the user's own, known by their
// names, and what a write cut off left beside each.
void EmptyEarlierGroup(const char* groupPath) {
    for (const GroupShortcut& shortcut : kGroupShortcuts) {
        char linkPath[kPathSize];
        if (GroupLinkPath(groupPath, shortcut, linkPath)) {
            RemoveReplacedFileItself(linkPath);
        }
    }
}

// A folder that cannot be located is neither written nor cleaned.
void ApplyPlace(IMalloc* allocator, const ShortcutPlace& place, const SetupOptions& options,
                const char* programPath, char* programToStart) {
    const bool nt = WinNtMajorVersion() != 0;
    const char* name = place.group ? kGroupFolder : kLinkFile;
    char path[kPathSize];
    if (LocateInFolder(allocator, nt ? place.commonFolder : place.userFolder, name, path,
                       kPathSize)) {
        if (place.group) {
            ApplyGroup(path, options, programToStart);
        } else {
            ApplyProgramLink(path, place, options, programPath);
        }
    }
    if (!nt || options.Flags[place.flag] ||
        !LocateInFolder(allocator, place.userFolder, name, path, kPathSize)) {
        return;
    }
    if (place.group) {
        RemoveEntryItself(path, EntryKind::Folder, EmptyEarlierGroup);
    } else {
        RemoveReplacedFileItself(path);
    }
}

}  // namespace

void ApplyShortcuts(const SetupOptions& options, char* programToStart) {
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator))) {
        return;
    }
    char programPath[kPathSize];
    // A cut path would name some other file as the target.
    if (!PathBesideProgram(kVexlorProgram, programPath, kPathSize)) {
        programPath[0] = '\0';
    }
    for (const ShortcutPlace& place : kShortcutPlaces) {
        ApplyPlace(allocator, place, options, programPath, programToStart);
    }
    allocator->Release();
}

namespace {

struct LinkContents {
    const char* target;
    const char* description;
};

// Saves the link through the shell's link object and flushes it.
bool SaveLink(const char* path, const void* contents) {
    const LinkContents& link = *static_cast<const LinkContents*>(contents);
    WCHAR widePath[MAX_PATH];
    // Fails when the path does not fit: such a link is never saved under a cut name.
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, widePath, MAX_PATH) == 0) {
        return false;
    }
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink)))) {
        return false;
    }
    shellLink->SetPath(link.target);
    if (link.description != nullptr) {
        shellLink->SetDescription(link.description);
    }
    bool saved = false;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        saved = SUCCEEDED(file->Save(widePath, TRUE));
        file->Release();
    }
    shellLink->Release();
    if (!saved || !FlushFile(path)) {
        return false;
    }
    NoteChange(Change::FileWritten, path);
    return true;
}

}  // namespace

// Written beside its place and moved in: a link in place is always whole, and
// the desktop's, which a later setup keeps, never stays a piece.
bool CreateShortcut(const char* target, const char* linkPath, const char* description) {
    const LinkContents contents = {target, description};
    return ReplaceFileWith(linkPath, SaveLink, &contents);
}

bool RemoveGroup(const char* groupPath) {
    for (const GroupShortcut& shortcut : kGroupShortcuts) {
        char linkPath[kPathSize];
        if (GroupLinkPath(groupPath, shortcut, linkPath)) {
            RecoverReplacedFile(linkPath);
            RemoveFile(linkPath);
        }
    }
    return RemoveEmptyFolder(groupPath);
}
