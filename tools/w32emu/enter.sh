#!/bin/bash
# enter.sh ROOT QEMU [FROM:TO]... -- COMMAND [ARGUMENT...]
#
# Runs COMMAND inside the private root ROOT, where i386 ELF programs run under
# the emulator QEMU (a path of this side, or "-" for none). Started by
# namespace.py as the first process of its namespaces: the binfmt_misc instance
# mounted here belongs to that user namespace alone, the mounts to its mount
# namespace, and every process ends when COMMAND does. Each FROM:TO mounts the
# folder FROM of this side at TO inside the root, in their order.
set -euo pipefail
root=$1 qemu=$2
shift 2
if [ "$$" != 1 ]; then
    echo "enter.sh: must run as the first process of namespace.py's namespaces" >&2
    exit 125
fi
mount --make-rprivate /
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount --rbind /sys "$root/sys"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t binfmt_misc binfmt_misc "$root/proc/sys/fs/binfmt_misc"
if [ "$qemu" != - ]; then
    # The header of an i386 executable or shared object. F opens the emulator
    # now, by this side's path, so that it is found from inside the root too;
    # P keeps each program's argv[0].
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf '%s' ":i386:M::$magic:$mask:$qemu:PF" > "$root/proc/sys/fs/binfmt_misc/register"
fi
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    mkdir -p "$root${1#*:}"
    mount --bind "${1%%:*}" "$root${1#*:}"
    shift
done
shift
exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM=dumb LANG=C.UTF-8 "$@"
