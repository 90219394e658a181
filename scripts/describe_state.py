#!/usr/bin/env python3
"""Says in plain words what Vexlor has registered and created in a Wine prefix.

Usage: describe_state.py <installation folder (Unix path)> <marker file>
Reads the registry through "wine reg export" (WINEPREFIX and the rest of the
Wine environment come from the caller); files and shortcuts newer than the
marker file count as created by the run.
"""
import os
import re
import subprocess
import sys
import tempfile

SETTINGS = r"HKEY_CURRENT_USER\Software\Vexlor"
CLASSES = "HKEY_CLASSES_ROOT"
WINDOWS = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion"
UNINSTALL = WINDOWS + r"\Uninstall\Vexlor archiver"
APP_PATH = WINDOWS + r"\App Paths\Vexlor.exe"
APPROVED = WINDOWS + r"\Shell Extensions\Approved"
PROG_IDS = ("Vexlor", "Vexlor.ZIP", "Vexlor.REV")
TEMPLATES = ("vxanew.dat", "zipnew.dat")


def export(key):
    """The key's tree as {key path (lower case): (key path, {value name: data})}."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "export.reg")
        subprocess.run(["wine", "reg", "export", key, "Z:" + path.replace("/", "\\"), "/y"],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        if not os.path.exists(path):
            return {}
        with open(path, "rb") as f:
            text = f.read().decode("utf-16", errors="replace")
    text = text.replace("\\\r\n  ", "")
    keys = {}
    values = None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            name = line[1:-1]
            values = {}
            keys[name.lower()] = (name, values)
        elif values is not None and "=" in line:
            name, data = parse_value(line)
            if name is not None:
                values[name] = data
    return keys


def parse_value(line):
    match = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
    if not match:
        return None, None
    name = "" if match.group(1) == "@" else unescape(match.group(2))
    data = match.group(3)
    if data.startswith('"'):
        return name, unescape(data[1:-1])
    if data.startswith("dword:"):
        return name, int(data[6:], 16)
    return name, data


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


def value(keys, path, name=""):
    entry = keys.get(path.lower())
    return None if entry is None else entry[1].get(name)


def owner_of(settings, extension):
    record = SETTINGS + "\\Setup\\" + extension
    if value(settings, record, "Exist") is None:
        return "none recorded"
    if value(settings, record, "Exist") == 0 or not value(settings, record, "Type"):
        return "none"
    return '"%s"' % value(settings, record, "Type")


def describe_associations(classes, settings):
    print("File associations (extension -> program identifier; previous owner):")
    volumes = []
    found = False
    for lower, (name, values) in sorted(classes.items()):
        if not lower.startswith(CLASSES.lower() + "\\."):
            continue
        extension = name[len(CLASSES) + 1:]
        if "\\" in extension or values.get("") not in PROG_IDS:
            continue
        found = True
        if re.match(r"^\.v\d\d$", extension):
            volumes.append(extension)
            continue
        shell_new = (CLASSES + "\\" + extension + "\\ShellNew").lower() in classes
        print("  %-6s -> %-11s previous owner: %s%s" % (
            extension, values[""], owner_of(settings, extension),
            " (in the New menu)" if shell_new else ""))
    if volumes:
        print("  %s to %s (%d old-style volumes) -> Vexlor" % (volumes[0], volumes[-1],
                                                             len(volumes)))
    if not found:
        print("  none")


def describe_prog_ids(classes):
    print("Program identifiers:")
    found = False
    for prog_id in PROG_IDS:
        path = CLASSES + "\\" + prog_id
        if path.lower() not in classes:
            continue
        found = True
        print('  %-11s "%s"' % (prog_id, value(classes, path) or ""))
        print("              open: %s" % value(classes, path + r"\shell\open\command"))
        print("              icon: %s" % value(classes, path + r"\DefaultIcon"))
    if not found:
        print("  none")


# A handler named by a class that is Vexlor's, or by one that is not registered at all
# (what an incomplete removal would leave).
def is_vexlor_class(classes, name):
    if not name.startswith("{"):
        return False
    registered = classes.get((CLASSES + "\\CLSID\\" + name).lower())
    return registered is None or registered[1].get("") == "Vexlor"


def describe_shell_extension(classes, windows):
    print("Shell extension entries:")
    found = False
    for lower, (name, values) in sorted(classes.items()):
        short = name[len(CLASSES) + 1:]
        last = short.rsplit("\\", 1)[-1]
        data = values.get("")
        if lower.startswith((CLASSES + "\\clsid\\").lower()) and data == "Vexlor":
            print("  class %s (server: %s)" % (short, value(classes, name + r"\InProcServer32")))
        elif "\\shellex\\" in lower and (last == "Vexlor" or is_vexlor_class(classes, last)):
            print("  handler %s%s" % (short, " = " + data if data else " (empty key)"))
        elif "\\shellex\\" in lower and last == "DropHandler" and "vexlor" in lower:
            print("  drop handler %s = %s" % (short, data))
        else:
            continue
        found = True
    for name, data in sorted((windows.get(APPROVED.lower(), (None, {}))[1]).items()):
        if isinstance(data, str) and "Vexlor" in data:
            print('  approved %s "%s"' % (name, data))
            found = True
    if not found:
        print("  none")


def describe_program_entries(windows):
    print("Uninstall entry and application path:")
    uninstall = windows.get(UNINSTALL.lower())
    app_path = windows.get(APP_PATH.lower())
    if uninstall is None and app_path is None:
        print("  none")
    if uninstall is not None:
        for name, data in sorted(uninstall[1].items()):
            print('  uninstall entry %s = "%s"' % (name, data))
    if app_path is not None:
        for name, data in sorted(app_path[1].items()):
            print('  application path %s = "%s"' % (name or "(default)", data))


def describe_settings(settings):
    count = sum(len(values) for _, values in settings.values())
    if count == 0:
        print("Settings key: none")
    else:
        print("Settings key: %d values in %d keys under %s" % (count, len(settings), SETTINGS))


def shortcuts_since(marker, roots):
    since = os.path.getmtime(marker)
    found = []
    for root in roots:
        for folder, _, files in os.walk(root, followlinks=True):
            for name in files:
                path = os.path.join(folder, name)
                if name.lower().endswith(".lnk") and os.path.getmtime(path) > since:
                    found.append(path)
    return found


def describe_shortcuts(prefix, marker):
    print("Shortcuts made by the run (a program group is the folder they lie in):")
    drive = os.path.join(prefix, "drive_c")
    roots = [os.path.join(drive, "users"), os.path.join(drive, "ProgramData")]
    shortcuts = shortcuts_since(marker, roots)
    for path in sorted(shortcuts):
        print("  " + os.path.relpath(path, drive).replace("/", "\\"))
    if not shortcuts:
        print("  none")


def describe_folder(folder):
    print("Installation folder:")
    if not os.path.isdir(folder):
        print("  gone")
        return
    for name in sorted(os.listdir(folder)):
        note = " (New-menu template)" if name in TEMPLATES else ""
        print("  %s%s" % (name, note))


def main():
    folder, marker = sys.argv[1], sys.argv[2]
    classes = export(CLASSES)
    windows = export(WINDOWS)
    settings = export(SETTINGS)
    describe_associations(classes, settings)
    describe_prog_ids(classes)
    describe_shell_extension(classes, windows)
    describe_shortcuts(os.environ["WINEPREFIX"], marker)
    describe_program_entries(windows)
    describe_settings(settings)
    describe_folder(folder)


if __name__ == "__main__":
    main()
