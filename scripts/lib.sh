# Shared helpers of the build and test scripts (sourced, not run).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Parallel jobs of builds and ctest: JOBS when set, else one a core.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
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

# need_architecture ARCH...: adds the Debian architectures (i386 for 32-bit
# Wine and hosts, arm64 and armhf for the ARM libraries), once.
need_architecture() {
    for arch in "$@"; do
        if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            $SUDO dpkg --add-architecture "$arch"
            APT_UPDATED=0
        fi
    done
}
need_i386() { need_architecture i386; }

BASE_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev libsndfile1-dev libfftw3-dev lv2-dev liblilv-dev sordi libcli11-dev dpf-source nlohmann-json3-dev libpng-dev)
MINGW_PACKAGES=(g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686)
CLANG_PACKAGES=(clang llvm)
# need_clang: clang with the sanitizer and fuzzer runtimes of its own version
# (libclang-rt-14-dev on Debian 12, libclang-rt-19-dev on Debian 13).
need_clang() {
    need_packages "${CLANG_PACKAGES[@]}"
    need_packages "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
}

# The ARM Linux builds, by Debian architecture: arm64 (aarch64) and armhf
# (32-bit ARMv7, hard float). Each is built in build/ARCH with its
# cross toolchain; its programs run under qemu-user with Debian's multiarch
# loader and libraries.
ARM_ARCHITECTURES=(arm64 armhf)

# arm_triplet ARCH: the GNU triplet of a Debian ARM architecture.
arm_triplet() {
    case "$1" in
    arm64) echo aarch64-linux-gnu ;;
    armhf) echo arm-linux-gnueabihf ;;
    *) echo "not an ARM architecture: $1" >&2 && return 1 ;;
    esac
}

# arm_qemu ARCH: the qemu-user program that runs the programs of ARCH.
arm_qemu() { if [ "$1" = arm64 ]; then echo qemu-aarch64-static; else echo qemu-arm-static; fi; }

# need_arm_builds ARCH...: the cross compilers, qemu-user and the target's
# libraries (multiarch :ARCH packages) for the ARM builds.
need_arm_builds() {
    local packages=(qemu-user-static)
    need_architecture "$@"
    for arch in "$@"; do
        packages+=("g++-$(arm_triplet "$arch")" "libc6:$arch" "libstdc++6:$arch" "libsndfile1-dev:$arch"
            "libfftw3-dev:$arch" "liblilv-dev:$arch" "lv2-dev:$arch")
    done
    need_packages "${BASE_PACKAGES[@]}" "${packages[@]}"
}

# arm_tmpfs_folder ARCH: a folder of this checkout on tmpfs. A 32-bit program
# under qemu-user lists no entries of a folder on ext4 (64-bit directory
# offsets), so folders that armhf programs list live here.
arm_tmpfs_folder() { echo "/dev/shm/tonnerell3-$(printf '%s' "$ROOT" | md5sum | cut -c1-8)-$1"; }

# configure_arm ARCH DIR [cmake options...]: configure_and_build with the
# cross toolchain of ARCH, tests included, benchmarks left out (no timing
# under qemu).
configure_arm() {
    local arch="$1" dir="$2"
    shift 2
    configure_and_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$(arm_triplet "$arch").cmake" \
        -DTONNERELL3_BENCH=OFF -DTONNERELL3_TEST_LV2_PATH="$(arm_tmpfs_folder "$arch")/lv2" "$@"
}

# Built files of a build tree by kind, from the artefacts.tsv its configure
# writes (cmake/BuildArtefacts.cmake): vst2, vst3 and lv2 (the module inside
# its bundle), render, and whatever format joins them.
# build_artefact BUILD_DIR KIND: the file; fails when the build has none.
build_artefact() {
    local path
    path="$(awk -F '\t' -v kind="$2" '$1 == kind { print $2 }' "$1/artefacts.tsv")"
    [ -n "$path" ] || {
        echo "no $2 in $1/artefacts.tsv" >&2
        return 1
    }
    echo "$path"
}
# artefact_kinds BUILD_DIR: the kinds of deliverables the build makes.
artefact_kinds() { cut -f1 "$1/artefacts.tsv"; }
vst2_library() { build_artefact "$1" vst2; }
vst3_module() { build_artefact "$1" vst3; }
clap_module() { build_artefact "$1" clap; }
render_tool() { build_artefact "$1" render; }
# vst3_bundle BUILD_DIR: Tonnerell3.vst3, three levels above its module.
vst3_bundle() {
    local module
    module="$(vst3_module "$1")" && dirname "$(dirname "$(dirname "$module")")"
}
# lv2_bundle BUILD_DIR: Tonnerell3.lv2, the module's folder.
lv2_bundle() {
    local module
    module="$(build_artefact "$1" lv2)" && dirname "$module"
}

# gtest_filtered FILTER COMMAND...: runs the GoogleTest program of COMMAND
# (behind its runner where it has one: wine, qemu-user, valgrind) on the
# tests FILTER selects, once listings through the same runner show that each
# of its patterns selects some: GoogleTest passes a filter that selects
# nothing, and a misspelt or renamed suite among several patterns would
# quietly drop its tests, so either fails here.
gtest_filtered() {
    local filter="$1" pattern patterns listing
    shift
    # The patterns before any '-' (the negative ones), then the whole filter.
    IFS=: read -ra patterns <<<"${filter%%-*}"
    for pattern in "${patterns[@]}" "$filter"; do
        listing="$("$@" --gtest_list_tests --gtest_filter="$pattern")" || {
            echo "cannot list the tests of $*" >&2
            return 1
        }
        # Each test's line is indented under its suite's.
        if ! grep -q '^  [^ ]' <<<"$listing"; then
            echo "no test of $* matches '$pattern' (filter '$filter')" >&2
            return 1
        fi
    done
    "$@" --gtest_filter="$filter"
}

# Warnings are errors in the test stages, never in a user's build:
# scripts/build.sh sets TONNERELL3_WERROR=OFF unless told otherwise (the
# package stage runs it with the stages' ON).
export TONNERELL3_WERROR="${TONNERELL3_WERROR:-ON}"

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONNERELL3_WERROR="$TONNERELL3_WERROR" "$@" >/dev/null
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
