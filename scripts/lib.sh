# Shared helpers of the build and test scripts (sourced, not run).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"
export DEBIAN_FRONTEND=noninteractive

log() { printf '\n== %s\n' "$*" >&2; }

# Package changes need root; sudo when the scripts run as another user.
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# Installs the named Debian packages that are missing (root, through apt-get).
# Names may carry an architecture, e.g. wine32:i386.
APT_UPDATED=0
need_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    if [ "$APT_UPDATED" -eq 0 ]; then
        $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
        APT_UPDATED=1
    fi
    $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Adds the i386 architecture for 32-bit Wine and hosts, once.
need_i386() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $SUDO dpkg --add-architecture i386
        APT_UPDATED=0
    fi
}

BASE_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev libsndfile1-dev libfftw3-dev lv2-dev liblilv-dev sordi libcli11-dev nlohmann-json3-dev)
MINGW_PACKAGES=(g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686)
CLANG_PACKAGES=(clang libclang-rt-14-dev llvm)

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONNERELL3_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# configure_windows ARCH DIR [cmake options...]: configure_and_build with the
# mingw-w64 toolchain of ARCH (x86_64 or i686).
configure_windows() {
    local arch="$1" dir="$2"
    shift 2
    configure_and_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$arch-w64-mingw32.cmake" "$@"
}

# configure_clang DIR FLAGS [cmake options...]: a clang build with FLAGS
# everywhere, for the sanitizers and the fuzzer. Warnings are gated by the
# gcc builds; clang may add some of its own.
configure_clang() {
    local dir="$1" flags="$2"
    shift 2
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" -DTONNERELL3_WERROR=OFF "$@" >/dev/null
}
