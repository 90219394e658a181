#!/usr/bin/env python3
"""Checks that the stop-point counter lives in the test build only: the test
build names the variable that sets a stop point, the shipped program does not.

    check_shipped_program.py SHIPPED_EXE TEST_BUILD_EXE STOP_POINT_HEADER
"""
import re
import sys


def stop_variable(header):
    with open(header, encoding="utf-8") as f:
        found = re.search(r'kStopAfterVariable\[\] = "([^"]+)"', f.read())
    if not found:
        sys.exit(f"{header}: no kStopAfterVariable")
    return found.group(1).encode()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    shipped, test_build, header = sys.argv[1:]
    variable = stop_variable(header)
    faults = []
    if variable in open(shipped, "rb").read():
        faults.append(f"{shipped} carries the stop-point counter ({variable.decode()})")
    if variable not in open(test_build, "rb").read():
        faults.append(f"{test_build} has no stop-point counter ({variable.decode()})")
    for fault in faults:
        print(fault)
    if not faults:
        print(f"{shipped}: no stop-point counter; {test_build} has one")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
