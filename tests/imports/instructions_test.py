#!/usr/bin/env python3
"""Checks that the 80386 check names every instruction of a program that the
80386 lacks, with the processor that brought it, and nothing else: neither the
instructions that it has, nor ud2, nor the lists of constructors that the
linker puts after the code.

    instructions_test.py PROGRAM OBJDUMP     PROGRAM: later_instructions.exe
"""
import sys

import instructions
from pe_file import read_pe_file

# What later_instructions.c holds, as objdump names it, and why the 80386 cannot run it.
EXPECTED = [
    ("bswap", "the 80486"),
    ("lock cmpxchg", "the 80486"),
    ("xadd", "the 80486"),
    ("cpuid", "the Pentium"),
    ("rdtsc", "the Pentium"),
    ("cmpxchg8b", "the Pentium"),
    ("cmovne", "the Pentium Pro"),
    ("fcmovb", "the Pentium Pro"),
    ("fcomi", "the Pentium Pro"),
    ("fucomip", "the Pentium Pro"),
    ("nop", "long nop came with the Pentium Pro"),
    ("emms", "no such instruction"),
    ("movd", "MMX or SSE register"),
    ("movaps", "MMX or SSE register"),
    ("ldmxcsr", "no such instruction"),
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    exe, objdump = sys.argv[1:]
    found = instructions.faults(read_pe_file(exe), exe, objdump)
    failures = []
    for (name, reason), fault in zip(EXPECTED, found):
        instruction, why = fault.split(": ")[1:3]
        if not instruction.startswith(name + " ") and instruction != name or reason not in why:
            failures.append(f"expected {name} ({reason}), found {fault}")
    if len(found) != len(EXPECTED):
        failures.append(f"expected {len(EXPECTED)} instructions named, found:\n  " + "\n  ".join(found))
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{exe}: each of the {len(EXPECTED)} later instructions named, nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
