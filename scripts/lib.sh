# Shared by the project's scripts: installs what is missing, builds, and runs
# Wine in the build folder's own prefix. Sourced, not run.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VEXLOR_BUILD:-$ROOT/build}

PACKAGES=(cmake g++-mingw-w64-x86-64 mingw-w64-tools wine64 wine xvfb locales python3
          clang libclang-rt-14-dev clang-format)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages named (default: the build and test set) that are missing.
ensure_packages() {
    local wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${PACKAGES[@]}")
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

wine_env() {
    export WINEPREFIX=$BUILD/wineprefix
    export HOME=$BUILD/winehome
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    ensure_locale
    export LOCPATH=$BUILD/locale
    { export LC_ALL=zh_CN.UTF-8; } 2>/dev/null  # bash itself cannot see the private locale
    mkdir -p "$HOME"
}

# Private locales, so that Wine runs in code page 936 and can create files with
# Chinese names, and the Western-locale tests in 1252 (OEM 850), without
# touching the system's locales.
ensure_locale() {
    local name
    for name in zh_CN de_DE; do
        [ -d "$BUILD/locale/$name.UTF-8" ] && continue
        mkdir -p "$BUILD/locale"
        localedef -i "$name" -f UTF-8 "$BUILD/locale/$name.UTF-8" 2>/dev/null || true
    done
}

# The prefix: headless through the null driver, and the Windows version chosen
# per program name (names ending in _9x run as Windows 98).
ensure_prefix() {
    wine_env
    [ -f "$WINEPREFIX/.vexlor-ready" ] && return 0
    echo "Creating the Wine prefix in $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    local exe
    for exe in unit_tests_9x.exe e2e_tests_9x.exe uninstall_9x.exe; do
        wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe" /v Version /d win98 /f >/dev/null 2>&1
    done
    wineserver -w
    touch "$WINEPREFIX/.vexlor-ready"
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j "$(nproc)" "$@"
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
