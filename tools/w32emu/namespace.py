#!/usr/bin/python3
"""namespace.py COMMAND [ARGUMENT...]

Runs COMMAND as root of new user, mount and PID namespaces. Users and groups
0-65535 keep their numbers inside, so files keep their owners. COMMAND is the
first process of the new PID namespace: when it ends, the kernel ends every
process it left behind. The new mount namespace belongs to the new user
namespace, so its mounts never reach the host's, and a binfmt_misc instance
mounted there is that user namespace's own (kernel 6.7 and later).
"""
import ctypes
import os
import sys

CLONE_NEWNS = 0x00020000
CLONE_NEWUSER = 0x10000000
CLONE_NEWPID = 0x20000000
ID_MAP = "0 0 65536\n"


def exit_code(status):
    return os.waitstatus_to_exitcode(status) & 0xFF


def in_namespaces(unshared, mapped):
    """The child: leaves the host's namespaces, waits for its ids, starts COMMAND."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID) != 0:
        sys.stderr.write(f"namespace.py: unshare: {os.strerror(ctypes.get_errno())}\n")
        os._exit(125)
    os.write(unshared, b"1")
    if os.read(mapped, 1) != b"1":
        os._exit(125)
    # Only a child of this process lives in the new PID namespace.
    first = os.fork()
    if first == 0:
        os.setgroups([])
        os.execvp(sys.argv[1], sys.argv[1:])
    os._exit(exit_code(os.waitpid(first, 0)[1]))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    unshared_r, unshared_w = os.pipe()
    mapped_r, mapped_w = os.pipe()
    child = os.fork()
    if child == 0:
        in_namespaces(unshared_w, mapped_r)
    if os.read(unshared_r, 1) != b"1":
        sys.exit(exit_code(os.waitpid(child, 0)[1]))
    for name in ("uid_map", "gid_map"):
        with open(f"/proc/{child}/{name}", "w") as f:
            f.write(ID_MAP)
    os.write(mapped_w, b"1")
    sys.exit(exit_code(os.waitpid(child, 0)[1]))


main()
