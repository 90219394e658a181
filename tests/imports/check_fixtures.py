#!/usr/bin/env python3
"""Checks that the stand-ins that the tests give the program (the recording
interpreter, the planted libraries, the stub Vexlor, the language libraries) are
built for the machine of the edition under test: a 32-bit program cannot load
a 64-bit library, and a 32-bit setup sees the registry and the system folder
of its own bitness.

    check_fixtures.py FOLDER EDITION      EDITION: i686 or x86_64
"""
import pathlib
import sys

from pe_file import read_pe_file


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, edition = pathlib.Path(sys.argv[1]), sys.argv[2]
    files = sorted(p for p in folder.rglob("*") if p.suffix.lower() in (".exe", ".dll"))
    machines = {path: read_pe_file(path).machine for path in files}
    faults = [f"{path}: built for {machine}, not {edition}" for path, machine in machines.items()
              if machine != edition]
    if not files:
        faults.append(f"{folder}: no programs or libraries")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{folder}: {len(files)} programs and libraries, each built for {edition}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
