# Shared by the project's scripts: installs what is missing, builds, and runs
# Wine in the build folder's own prefix. Sourced, not run.
#
# Two editions are built from the same sources, each in a folder of its own
# under $BUILD: i686, the 32-bit program that ships (it loads on 95, 98, Me and
# NT 4.0 and later), and x86_64, for a Vexlor whose shell extension is 64-bit.
# A script's first argument "--64" picks the 64-bit edition; the default is
# the 32-bit one (VEXLOR_EDITION overrides both).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VEXLOR_BUILD:-$ROOT/build}
EDITIONS=(i686 x86_64)
EDITION=${VEXLOR_EDITION:-i686}
if [ "${1:-}" = --64 ]; then
    EDITION=x86_64
    shift
fi
export VEXLOR_EDITION=$EDITION  # scripts started from this one keep the choice
OUT=$BUILD/$EDITION

# The faces that a system of each script draws the dialogs in: the screenshots draw them, and
# the translator's check and the tests measure texts in them, on every machine alike. Not
# fonts-wqy-zenhei: Wine would prefer it to Micro Hei for Chinese, and draws some of its
# characters wrongly at 9 points.
FONT_PACKAGES=(
    fonts-wine           # Tahoma, the dialogs' own face: Latin, Cyrillic, Arabic
    fonts-dejavu-core    # Greek and Hebrew, which Tahoma lacks
    fonts-wqy-microhei   # Chinese
    fonts-ipafont-gothic # Japanese
    fonts-nanum          # Korean
)
PACKAGES=(cmake g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64 wine
          xvfb locales python3 python3-polib gettext clang libclang-rt-14-dev clang-format
          "${FONT_PACKAGES[@]}")
# Debian's own interpreter, which python3-polib serves (another python3 may come first on PATH).
SYSTEM_PYTHON=/usr/bin/python3

# The Unix locale under which Wine gives a program each ANSI code page, so that a
# program runs as a system of that code page would run it.
declare -A CODE_PAGE_LOCALES=(
    [874]=th_TH [932]=ja_JP [936]=zh_CN [949]=ko_KR [950]=zh_TW [1250]=pl_PL [1251]=ru_RU
    [1252]=de_DE [1253]=el_GR [1254]=tr_TR [1255]=he_IL [1256]=ar_EG [1257]=lt_LT [1258]=vi_VN)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages named that are missing; without names, the build and
# test set and, where this machine can run it, Wine's 32-bit side.
ensure_packages() {
    local wanted=("$@")
    if [ ${#wanted[@]} -eq 0 ]; then
        ensure_packages "${PACKAGES[@]}"
        ensure_wine32
        return 0
    fi
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    ensure_packages_now "${missing[@]}"
}

ensure_packages_now() {
    echo "Installing: $*"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

# True when this kernel runs 32-bit x86 programs, as Wine's 32-bit side needs.
# Some kernels are built or booted without that (ia32_emulation=off); there
# wine32 cannot start at all, and installing it breaks the wine command for
# 64-bit programs too. A 93-byte program that only exits tells.
kernel_runs_32bit() {
    local probe=$BUILD/.probe-i386
    mkdir -p "$BUILD"
    python3 - "$probe" <<'PY'
import struct, sys
code = bytes.fromhex("b801000000" "31db" "cd80")  # exit(0) through int 0x80
base, headers = 0x08048000, 52 + 32
elf = struct.pack("<4s5B7xHHIIIIIHHHHHH", b"\x7fELF", 1, 1, 1, 0, 0, 2, 3, 1,
                  base + headers, 52, 0, 0, 52, 32, 1, 0, 0, 0)
segment = struct.pack("<8I", 1, 0, base, base, headers + len(code), headers + len(code), 5, 0x1000)
with open(sys.argv[1], "wb") as f:
    f.write(elf + segment + code)
PY
    chmod +x "$probe"
    "$probe" 2>/dev/null
}

# Wine's 32-bit side, where this machine can run it. RUNS_32BIT tells the
# scripts whether the 32-bit edition can be run here.
ensure_wine32() {
    RUNS_32BIT=0
    kernel_runs_32bit || return 0
    RUNS_32BIT=1
    dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed' && return 0
    dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
    ensure_packages_now wine32:i386
}

# The edition that a script runs: the chosen one, unless it is the 32-bit one
# and this machine cannot run 32-bit programs.
runnable_edition() {
    ensure_wine32
    if [ "$EDITION" = i686 ] && [ "$RUNS_32BIT" = 0 ]; then
        echo "This machine's kernel does not run 32-bit programs; using the 64-bit edition." >&2
        EDITION=x86_64
        OUT=$BUILD/$EDITION
    fi
}

wine_env() {
    export WINEPREFIX=$BUILD/wineprefix
    export HOME=$BUILD/winehome
    export WINEDEBUG=-all
    # No menu builder: it copies each new shortcut to the host's menus.
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
    ensure_locale
    export LOCPATH=$BUILD/locale
    # bash itself cannot see the private locale
    { export LC_ALL=${CODE_PAGE_LOCALES[936]}.UTF-8; } 2>/dev/null
    mkdir -p "$HOME"
}

# Private locales, so that Wine runs in code page 936 and can create files with
# Chinese names, and the tests of other systems (cmake/WineTests.cmake) in 1252,
# 932 and 1251, without touching the system's locales.
TEST_CODE_PAGES=(936 1252 932 1251)
ensure_locale() {
    local code_page
    for code_page in "${TEST_CODE_PAGES[@]}"; do
        make_locale "${CODE_PAGE_LOCALES[$code_page]}"
    done
}

make_locale() {
    [ -d "$BUILD/locale/$1.UTF-8" ] && return 0
    mkdir -p "$BUILD/locale"
    localedef -i "$1" -f UTF-8 "$BUILD/locale/$1.UTF-8" 2>/dev/null || true
}

# The locale (LC_ALL) under which a program runs as a system of the code page,
# made if missing; fails for a code page that the table lacks.
code_page_locale() {
    local name=${CODE_PAGE_LOCALES[$1]:-}
    if [ -z "$name" ]; then
        echo "No locale gives code page $1; these do: $(echo "${!CODE_PAGE_LOCALES[@]}" |
            tr ' ' '\n' | sort -n | tr '\n' ' ')" >&2
        return 1
    fi
    make_locale "$name"
    echo "$name.UTF-8"
}

# The Windows path of a file of this machine, through Wine's drive Z:.
windows_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

# Which Wine made a prefix: a prefix made before wine32 was installed stops
# working once it is, so the readiness stamp names both sides.
wine_identity() {
    wine --version
    dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' wine32:i386 wine64 2>/dev/null || true
}

# The prefix, shared by both editions: headless through the null driver, and
# the Windows version chosen per program name (names ending in _9x run as
# Windows 98). A prefix that another Wine made is made anew.
ensure_prefix() {
    wine_env
    local stamp=$WINEPREFIX/.vexlor-ready identity
    identity=$(wine_identity)
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$identity" ] && return 0
    if [ -d "$WINEPREFIX" ]; then
        echo "The Wine prefix in $WINEPREFIX was made by another Wine; making it anew"
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    echo "Creating the Wine prefix in $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    local exe
    for exe in unit_tests_9x.exe e2e_tests_9x.exe uninstall_9x.exe; do
        wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe" /v Version /d win98 /f >/dev/null 2>&1
    done
    wineserver -w
    echo "$identity" > "$stamp"
}

# Builds the chosen edition in $OUT; arguments go to cmake --build.
build() {
    build_edition "$EDITION" "$@"
}

# Builds one edition. Its test programs run as the NT family and, for the
# 32-bit edition, as Windows 98; where the 32-bit edition cannot run here, the
# 64-bit test programs take the 9x family too, so that its code paths are
# still exercised.
build_edition() {
    local edition=$1 families='nt;9x'
    shift
    [ "$edition" = x86_64 ] && [ "$RUNS_32BIT" = 1 ] && families=nt
    cmake -S "$ROOT" -B "$BUILD/$edition" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-$edition.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVEXLOR_WINE_ROOT="$BUILD" -DVEXLOR_TEST_FAMILIES="$families" >/dev/null
    cmake --build "$BUILD/$edition" -j "$(nproc)" "$@"
}

# A persistent wineserver started outside ctest with its streams closed, so that
# test programs do not hand ctest's output pipe to it.
start_wineserver() {
    wine_env
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1 || true
}

stop_wineserver() {
    wineserver -k 2>/dev/null || true
}
