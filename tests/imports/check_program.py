#!/usr/bin/env python3
"""Checks a built uninstall.exe against what its edition must be: the machine,
a Windows GUI program marked Terminal Server aware, for the 32-bit edition
subsystem and system version 4.0 (95 and NT 4.0 refuse more), imports from the
six system libraries alone, and an import table that the kept list explains.
The 32-bit edition imports only what the list places on Windows 95 and NT 4.0;
what newer systems alone have is fetched at run time, and its name must then be
in the file. The 32-bit edition's code, the compiler's helpers linked into it
included, runs on an 80386: OBJDUMP, the toolchain's, decodes it.

    check_program.py EXE EDITION LIST [OBJDUMP]     EDITION: i686 or x86_64
"""
import re
import sys

import instructions
from pe_file import PE32, PE32_PLUS, read_pe_file

IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE = 0x8000
EDITIONS = {"i686": ("32", PE32, (4, 0)), "x86_64": ("64", PE32_PLUS, None)}
# The libraries that every Windows the program names has in its system folder.
SYSTEM_LIBRARIES = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "ADVAPI32.DLL", "SHELL32.DLL",
                    "OLE32.DLL"}
RUN_TIME = "run time"


class Row:
    def __init__(self, cells):
        self.dll, self.function, self.systems, self.editions, self.note = cells

    def key(self):
        return self.dll.upper(), self.function

    def on_oldest_systems(self):
        """True when the oldest systems name Windows 95 and an NT of 4.0 or older."""
        nt = [tuple(map(int, v.split("."))) for v in re.findall(r"\bNT (\d+\.\d+)", self.systems)]
        return re.search(r"(^|, )95\b", self.systems) is not None and any(v <= (4, 0) for v in nt)


def read_list(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            cells = [cell.strip() for cell in line.split("|")]
            if len(cells) != 5 or not cells[2] or cells[3] not in ("32", "64", "both", RUN_TIME):
                sys.exit(f"{path}:{number}: expected 'DLL | function | oldest systems | "
                         f"32, 64, both or {RUN_TIME} | note'")
            rows.append(Row(cells))
    return rows


def header_faults(program, edition):
    column, magic, version = EDITIONS[edition]
    faults = []
    if program.machine != edition:
        faults.append(f"built for {program.machine}, not {edition}")
    if program.magic != magic:
        faults.append(f"optional header {program.magic:#x}, expected {magic:#x}")
    if program.subsystem != IMAGE_SUBSYSTEM_WINDOWS_GUI:
        faults.append(f"subsystem {program.subsystem}, expected the Windows GUI ({IMAGE_SUBSYSTEM_WINDOWS_GUI})")
    if not program.dll_characteristics & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE:
        faults.append("not Terminal Server aware: on a Remote Desktop Session Host the system "
                      "would give it a Windows folder of the user's own")
    if version and program.subsystem_version != version:
        faults.append("subsystem version %d.%d, expected %d.%d" % (program.subsystem_version + version))
    if version and program.os_version != version:
        faults.append("system version %d.%d, expected %d.%d" % (program.os_version + version))
    return faults


def import_faults(program, edition, rows):
    column = EDITIONS[edition][0]
    imported = {(dll.upper(), f) for dll, functions in program.imports().items() for f in functions}
    listed = {row.key(): row for row in rows if row.editions in (column, "both")}
    fetched = {row.key(): row for row in rows if row.editions == RUN_TIME}
    faults = []
    for dll in sorted({dll for dll, _ in imported} - SYSTEM_LIBRARIES):
        faults.append(f"imports from {dll}, which is none of the system's own libraries it may use")
    for dll, function in sorted(imported - set(listed)):
        faults.append(f"imports {dll} {function}, which the list does not explain")
    for dll, function in sorted(set(listed) - imported):
        faults.append(f"the list names {dll} {function} for this edition, which is no longer imported")
    if column == "32":
        for key in sorted(imported & set(listed)):
            if not listed[key].on_oldest_systems():
                faults.append(f"imports {key[0]} {key[1]}, which the list does not place on "
                              f"Windows 95 and NT 4.0: fetch it at run time")
    for dll, function in sorted(fetched):
        if (dll, function) in imported:
            faults.append(f"imports {dll} {function}, which the list says is fetched at run time")
        elif b"\0" + function.encode() + b"\0" not in program.data:
            faults.append(f"the list says {function} is fetched at run time; its name is not in the file")
    return faults, len(imported)


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[2] not in EDITIONS:
        sys.exit(__doc__)
    exe, edition, list_path = sys.argv[1:4]
    if edition == "i686" and len(sys.argv) != 5:
        sys.exit("check_program.py: the 32-bit edition's code is decoded by OBJDUMP: name it")
    program = read_pe_file(exe)
    faults = header_faults(program, edition)
    more, count = import_faults(program, edition, read_list(list_path))
    faults += more
    if edition == "i686":
        faults += [f"{fault}, and the 80386 cannot run it"
                   for fault in instructions.faults(program, exe, sys.argv[4])]
    for fault in faults:
        print(f"{exe}: {fault}")
    if faults:
        return 1
    print(f"{exe}: {edition}, Windows GUI, Terminal Server aware, {count} imports from the system's own libraries, "
          f"each on the list" + (", code for the 80386" if edition == "i686" else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
