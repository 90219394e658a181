#!/usr/bin/env python3
"""Checks a built uninstall.exe against what its edition must be: the machine,
a Windows GUI program, for the 32-bit edition subsystem and system version 4.0
(95 and NT 4.0 refuse more), and an import table that the kept list explains.

    check_program.py EXE EDITION LIST     EDITION: i686 or x86_64
"""
import sys

from pe_file import PE32, PE32_PLUS, read_pe_file

IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
EDITIONS = {"i686": ("32", PE32, (4, 0)), "x86_64": ("64", PE32_PLUS, None)}


def listed_imports(path, edition_column):
    """{(dll, function)} of the list's rows for this edition; dll names in upper case."""
    rows = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            cells = [cell.strip() for cell in line.split("|")]
            if len(cells) != 5 or not cells[2] or cells[3] not in ("32", "64", "both"):
                sys.exit(f"{path}:{number}: expected 'DLL | function | oldest systems | 32, 64 or both | note'")
            if cells[3] in (edition_column, "both"):
                rows.add((cells[0].upper(), cells[1]))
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
    if version and program.subsystem_version != version:
        faults.append("subsystem version %d.%d, expected %d.%d" % (program.subsystem_version + version))
    if version and program.os_version != version:
        faults.append("system version %d.%d, expected %d.%d" % (program.os_version + version))
    return faults


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in EDITIONS:
        sys.exit(__doc__)
    exe, edition, list_path = sys.argv[1:]
    program = read_pe_file(exe)
    faults = header_faults(program, edition)
    imported = {(dll.upper(), f) for dll, functions in program.imports().items() for f in functions}
    listed = listed_imports(list_path, EDITIONS[edition][0])
    for dll, function in sorted(imported - listed):
        faults.append(f"imports {dll} {function}, which the list does not explain")
    for dll, function in sorted(listed - imported):
        faults.append(f"the list names {dll} {function} for this edition, which is no longer imported")
    for fault in faults:
        print(f"{exe}: {fault}")
    if faults:
        return 1
    print(f"{exe}: {edition}, Windows GUI, {len(imported)} imports, each on the list")
    return 0


if __name__ == "__main__":
    sys.exit(main())
