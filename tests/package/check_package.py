#!/usr/bin/env python3
"""Checks a release archive: exactly the files it should hold, each program and
library of the edition that the archive's name claims, and the English
language file as kept in the sources.

    check_package.py ARCHIVE EDITION SOURCE_ROOT
"""
import io
import os
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "imports"))
from pe_file import PeFile  # noqa: E402

EXPECTED = ["ReadMe.txt", "english/uninstall.lng", "english/vxalng.dll", "uninstall.exe"]
EDITION_NAMES = {"i686": "32-bit edition", "x86_64": "64-bit edition"}


def machine_of(archive, name):
    return PeFile(archive.read(name), name).machine


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in EDITION_NAMES:
        sys.exit(__doc__)
    path, edition, root = sys.argv[1:]
    faults = []
    with zipfile.ZipFile(path) as archive:
        names = sorted(archive.namelist())
        if names != EXPECTED:
            faults.append(f"holds {names}, expected {EXPECTED}")
        for name in ("uninstall.exe", "english/vxalng.dll"):
            if name in names and machine_of(archive, name) != edition:
                faults.append(f"{name} is built for {machine_of(archive, name)}, not {edition}")
        if "english/uninstall.lng" in names:
            with open(os.path.join(root, "resources", "english", "uninstall.lng"), "rb") as f:
                if archive.read("english/uninstall.lng") != f.read():
                    faults.append("english/uninstall.lng differs from the kept English language file")
        if "ReadMe.txt" in names:
            text = io.TextIOWrapper(archive.open("ReadMe.txt"), encoding="ascii").read()
            if EDITION_NAMES[edition] not in text:
                faults.append(f"ReadMe.txt does not name the {EDITION_NAMES[edition]}")
    for fault in faults:
        print(f"{path}: {fault}")
    if not faults:
        print(f"{path}: {', '.join(EXPECTED)}; {edition}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
