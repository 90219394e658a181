# The emulation route for the 32-bit edition's tests on a machine whose kernel
# runs no 32-bit x86 code: a private root of Debian 12 with Wine's 32-bit side,
# a user-mode i386 emulator whose threads each have their own descriptor table,
# and a preloaded library that keeps Wine's address-space reservation exact
# under the emulator. The host gets no package and no binfmt_misc entry:
# everything runs in namespaces of its own (namespace.py, enter.sh). The root
# is made once per machine in a cache outside the work tree, and each of its
# stages again when its recipe (the files it reads here) changes. Sourced by
# scripts/test-32bit after scripts/lib.sh.

W32EMU_RECIPE=$ROOT/tools/w32emu
W32EMU_CACHE=${VEXLOR_W32EMU_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vexlor-w32emu}
W32EMU_ROOT=$W32EMU_CACHE/root
W32EMU_SUITE=bookworm
W32EMU_QEMU=/opt/vexlor-w32emu/bin/qemu-i386
# Each process loads the library of its own bitness ($LIB is the library folder
# of the dynamic loader): the fix for 32-bit ones, an empty one for the others.
W32EMU_PRELOAD='/opt/vexlor-w32emu/$LIB/exact_mappings.so'
# How much longer a test may take here than natively: a 32-bit process runs
# its code several times slower under the emulator.
W32EMU_TIME_FACTOR=4
# The settings of a run that reach the tests in the root, which starts with a
# clean environment: the sample of the association round trip.
W32EMU_FORWARDED=(VEXLOR_ROUND_TRIP_STATES VEXLOR_ROUND_TRIP_SEED)
# What the tests need inside the root (Wine's 32-bit side, ctest, the locales'
# sources and the dialogs' faces) and what builds the emulator.
W32EMU_PACKAGES=(wine wine64 wine32:i386 cmake locales procps "${FONT_PACKAGES[@]}")
W32EMU_BUILD_PACKAGES=(build-essential dpkg-dev ninja-build meson pkg-config python3 python3-venv
                       libglib2.0-dev flex bison xz-utils)

# w32emu_enter [FROM:TO]... -- COMMAND...: runs COMMAND in the
# root, as its root, with the emulator registered once it is built.
w32emu_enter() {
    local qemu=-
    [ -x "$W32EMU_ROOT$W32EMU_QEMU" ] && qemu=$W32EMU_ROOT$W32EMU_QEMU
    "$SYSTEM_PYTHON" "$W32EMU_RECIPE/namespace.py" "$W32EMU_RECIPE/enter.sh" "$W32EMU_ROOT" "$qemu" "$@"
}

w32emu_in_root() {
    w32emu_enter -- /bin/bash -c "$1"
}

# The stages in order. Each one's recipe is its function, the package lists
# and the files it reads; it is made again when that or an earlier stage changed.
w32emu_ensure() {
    local previous=none
    w32emu_stage base w32emu_copy_apt_setup
    w32emu_stage emulator "$W32EMU_RECIPE/qemu-thread-gdt.patch"
    w32emu_stage mappings "$W32EMU_RECIPE/exact_mappings.c"
}

# w32emu_stage NAME [FUNCTION | FILE]...: makes the stage with w32emu_make_NAME
# unless its stamp names the same recipe; sets previous to that recipe.
w32emu_stage() {
    local name=$1 stamp=$W32EMU_CACHE/stamps/$1 recipe part
    shift
    recipe=$({
        echo "$previous ${W32EMU_PACKAGES[*]} ${W32EMU_BUILD_PACKAGES[*]}"
        declare -f "w32emu_make_$name"
        for part in "$@"; do
            if [ -f "$part" ]; then cat "$part"; else declare -f "$part"; fi
        done
    } | sha256sum | cut -d' ' -f1)
    if [ "$(cat "$stamp" 2>/dev/null)" != "$recipe" ]; then
        echo "Making the emulation route's $name stage in $W32EMU_CACHE"
        rm -f "$stamp"
        "w32emu_make_$name"
        mkdir -p "$(dirname "$stamp")"
        echo "$recipe" > "$stamp"
    fi
    previous=$recipe
}

# The Debian mirror that this machine's apt uses.
w32emu_mirror() {
    local uri
    uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '/^URIs:/ { uri = $2 } /^Suites:/ && / '"$W32EMU_SUITE"'( |$)/ { print uri; exit }')
    [ -n "$uri" ] || uri=$(grep -hE "^deb +(\[[^]]*\] +)?[a-z]+://[^ ]+ +$W32EMU_SUITE( |$)" \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{ print $1; exit }')
    echo "${uri:-http://deb.debian.org/debian}"
}

# A minimal Debian made by debootstrap, which is downloaded and unpacked, never
# installed, and run in a mount namespace of its own; then the packages.
w32emu_make_base() {
    local tools
    tools=$(mktemp -d)
    rm -rf "$W32EMU_ROOT"
    mkdir -p "$W32EMU_CACHE"
    (cd "$tools" && apt-get download -q -o APT::Sandbox::User=root debootstrap >/dev/null && dpkg -x debootstrap_*.deb .)
    unshare --mount --propagation private env DEBOOTSTRAP_DIR="$tools/usr/share/debootstrap" \
        "$tools/usr/sbin/debootstrap" --variant=minbase \
        --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        "$W32EMU_SUITE" "$W32EMU_ROOT" "$(w32emu_mirror)" > "$W32EMU_CACHE/debootstrap.log" 2>&1 ||
        { tail -20 "$W32EMU_CACHE/debootstrap.log" >&2; rm -rf "$tools"; return 1; }
    rm -rf "$tools"
    w32emu_copy_apt_setup
    # No service starts inside.
    printf '#!/bin/sh\nexit 101\n' > "$W32EMU_ROOT/usr/sbin/policy-rc.d"
    chmod +x "$W32EMU_ROOT/usr/sbin/policy-rc.d"
    w32emu_in_root "dpkg --add-architecture i386 && apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        ${W32EMU_PACKAGES[*]} ${W32EMU_BUILD_PACKAGES[*]} >/dev/null && apt-get clean"
}

# The root fetches its packages (and the emulator's sources) as this machine
# does: its sources with source packages added, its settings, its resolver.
w32emu_copy_apt_setup() {
    local file
    rm -f "$W32EMU_ROOT/etc/apt/sources.list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        mkdir -p "$W32EMU_ROOT$(dirname "$file")"
        sed -E -e 's/^Types: *deb *$/Types: deb deb-src/' -e 's/^deb (.*)$/deb \1\ndeb-src \1/' "$file" \
            > "$W32EMU_ROOT$file"
    done
    cp /etc/apt/apt.conf.d/* "$W32EMU_ROOT/etc/apt/apt.conf.d/" 2>/dev/null || true
    cp -L /etc/resolv.conf "$W32EMU_ROOT/etc/resolv.conf" 2>/dev/null || true
}

# Debian's emulator, rebuilt with a descriptor table per thread.
w32emu_make_emulator() {
    local patch=/usr/src/qemu-thread-gdt.patch
    cp "$W32EMU_RECIPE/qemu-thread-gdt.patch" "$W32EMU_ROOT$patch"
    w32emu_in_root "set -e
        rm -rf /usr/src/qemu && mkdir -p /usr/src/qemu && cd /usr/src/qemu
        apt-get source -qq qemu >/dev/null 2>&1
        cd qemu-*/
        patch -p1 --fuzz=0 < $patch
        mkdir build && cd build
        ../configure --target-list=i386-linux-user --static --disable-system --disable-tools \
            --disable-docs --disable-werror --disable-capstone --disable-slirp --disable-fdt >/dev/null
        ninja -j 2 qemu-i386 >/dev/null
        install -D -m 755 qemu-i386 $W32EMU_QEMU
        cd / && rm -rf /usr/src/qemu $patch"
}

w32emu_make_mappings() {
    local source=/usr/src/exact_mappings.c
    cp "$W32EMU_RECIPE/exact_mappings.c" "$W32EMU_ROOT$source"
    w32emu_in_root "set -e
        mkdir -p /opt/vexlor-w32emu/lib/i386-linux-gnu /opt/vexlor-w32emu/lib/x86_64-linux-gnu
        gcc -m32 -O2 -fPIC -shared -nostdlib -o /opt/vexlor-w32emu/lib/i386-linux-gnu/exact_mappings.so $source
        echo | gcc -x c -O2 -fPIC -shared -nostdlib -o /opt/vexlor-w32emu/lib/x86_64-linux-gnu/exact_mappings.so -
        rm $source"
}

# The host's binfmt_misc, to show that a run left it as it was.
w32emu_host_binfmt() {
    grep binfmt_misc /proc/mounts || true
    ls -A /proc/sys/fs/binfmt_misc 2>&1 || true
}

# w32emu_in_build COMMAND...: runs COMMAND in the root beside the build. The
# work tree and the build folder are at their own paths there, so that ctest's
# entries run as they are defined, but the build folder there is a folder of
# the emulated runs' own (build/emulated), with their own Wine prefix and home,
# that shows only the 32-bit edition's folder and the private locales of the
# host's. Fails when the host's binfmt_misc changed meanwhile.
w32emu_in_build() {
    local own=$BUILD/emulated before status=0 name forwarded=()
    mkdir -p "$own" "$BUILD/locale"
    for name in "${W32EMU_FORWARDED[@]}"; do
        [ -n "${!name:-}" ] && forwarded+=("$name=${!name}")
    done
    before=$(w32emu_host_binfmt)
    w32emu_enter "$ROOT:$ROOT" "$own:$BUILD" "$BUILD/i686:$BUILD/i686" "$BUILD/locale:$BUILD/locale" -- \
        env "LD_PRELOAD=$W32EMU_PRELOAD" "VEXLOR_BUILD=$BUILD" "${forwarded[@]}" "$@" || status=$?
    if [ "$(w32emu_host_binfmt)" != "$before" ]; then
        echo "The host's binfmt_misc changed during the emulated run" >&2
        status=1
    fi
    return $status
}

# w32emu_run_tests CTEST_ARGUMENT...: the built 32-bit edition's tests in the root.
w32emu_run_tests() {
    w32emu_in_build "$ROOT/scripts/test-32bit" --in-root "$@"
}
