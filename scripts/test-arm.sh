#!/usr/bin/env bash
# The ARM Linux builds (arm64 and armhf) under qemu-user, called explicitly
# with Debian's multiarch loader and libraries (no binfmt needed): each
# build's ctest suite (host-level, DSP, LV2 lilv host, VST3 host and CLAP
# host tests, each against the model in the same emulated process), the
# plug-in libraries' import and export tables, the cross-build probe against the
# x86-64 build (arm64 bit for bit like x86-64 glibc with FMA, armhf like it
# without, under GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA), each build's
# tonnerell3-render through its four formats, and Debian's own lv2apply of
# each architecture rendering through that architecture's bundle. Installs
# its cross toolchains, qemu-user-static and the :arm64 and :armhf
# libraries. No timing is taken under qemu.
source "$(dirname "$0")/lib.sh"

START=$SECONDS
need_arm_builds "${ARM_ARCHITECTURES[@]}"
log "Linux build"
configure_and_build "$ROOT/build/linux"
for arch in "${ARM_ARCHITECTURES[@]}"; do
    log "Linux $arch build"
    configure_arm "$arch" "$ROOT/build/$arch"
done

# Folders on tmpfs for the 32-bit programs, removed at the end.
cleanup() { for arch in "${ARM_ARCHITECTURES[@]}"; do rm -rf "$(arm_tmpfs_folder "$arch")"; done; }
trap cleanup EXIT

failed=0
run() {
    if ! "$@"; then
        log "FAILED: $*"
        failed=1
    fi
}
# on_arm ARCH PROGRAM [ARGS...]: runs a program of ARCH under qemu-user.
on_arm() { "$(arm_qemu "$1")" -L / "${@:2}"; }

for arch in "${ARM_ARCHITECTURES[@]}"; do
    log "ctest of the $arch build under $(arm_qemu "$arch")"
    run ctest --test-dir "$ROOT/build/$arch" --output-on-failure -j "$JOBS"
done

# The entries each plug-in format exports (a new format adds its line).
declare -A ENTRIES=(
    [vst2]="VSTPluginMain main"
    [vst3]="GetPluginFactory ModuleEntry ModuleExit"
    [lv2]=lv2_descriptor
    [clap]=clap_entry
)
for arch in "${ARM_ARCHITECTURES[@]}"; do
    log "import and export tables of the $arch plug-in libraries"
    for kind in "${!ENTRIES[@]}"; do
        TONNERELL3_BINARY="$(build_artefact "$ROOT/build/$arch" "$kind")" TONNERELL3_EXPORTS="${ENTRIES[$kind]}" \
            TONNERELL3_OBJDUMP="$(command -v "$(arm_triplet "$arch")-objdump")" \
            run gtest_filtered 'ElfTables.*' "$ROOT/build/linux/tests/cross_build/binary_tables_test" --gtest_brief=1
    done
done

# probe BUILD RECORD [SOURCE_RECORD]: the cross-build probe of one build
# (linux, linux-nofma: the x86-64 build without glibc's FMA code, or an ARM one).
RECORDS="$ROOT/build/arm-probe-records"
probe() {
    local build="$1"
    shift
    case "$build" in
    linux) "$ROOT/build/linux/tests/cross_build/cross_build_probe" "$(vst2_library "$ROOT/build/linux")" "$@" ;;
    linux-nofma) GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA probe linux "$@" ;;
    *) on_arm "$build" "$ROOT/build/$build/tests/cross_build/cross_build_probe" "$(vst2_library "$ROOT/build/$build")" "$@" ;;
    esac
}
log "cross-build probe: chunks and outputs of the ARM and x86-64 builds"
rm -rf "$RECORDS"
mkdir -p "$RECORDS"
for build in linux linux-nofma "${ARM_ARCHITECTURES[@]}"; do
    run probe "$build" "$RECORDS/$build.rec"
done
for arch in "${ARM_ARCHITECTURES[@]}"; do
    run probe "$arch" "$RECORDS/$arch-from-linux.rec" "$RECORDS/linux.rec"
    run probe linux "$RECORDS/linux-from-$arch.rec" "$RECORDS/$arch.rec"
done
TONNERELL3_PROBE_RECORDS="$RECORDS" \
    run gtest_filtered 'ArmBuild.*' "$ROOT/build/linux/tests/cross_build/cross_build_compare" --gtest_brief=1

# render_check ARCH WORK_DIR: the ARM build's tonnerell3-render under qemu
# renders one signal through its own build's VST 2.4 library (its default
# plug-in), LV2 bundle, VST3 bundle and CLAP module: the four files are the
# same, match the model, and equal the x86-64 tool's render of the same file
# (for armhf with glibc's FMA code off).
render_check() {
    local arch="$1" work="$2" check="$ROOT/build/linux/tests/real_hosts/real_host_check"
    local settings=(--quiet --input 0.3 --treble 0.8 --bass 0.1) tool tunables=""
    tool="$(render_tool "$ROOT/build/$arch")"
    rm -rf "$work"
    mkdir -p "$work"
    "$check" signal 48000 48000 0 "$work/signal.wav" || return 1
    on_arm "$arch" "$tool" "${settings[@]}" "$work/signal.wav" "$work/vst2.wav" || return 1
    local plugin
    for format in lv2 vst3 clap; do
        if [ "$format" = clap ]; then plugin="$(clap_module "$ROOT/build/$arch")"
        else plugin="$("${format}_bundle" "$ROOT/build/$arch")"; fi
        on_arm "$arch" "$tool" "${settings[@]}" --plugin "$plugin" \
            "$work/signal.wav" "$work/$format.wav" && cmp "$work/vst2.wav" "$work/$format.wav" || return 1
    done
    [ "$arch" = armhf ] && tunables=glibc.cpu.hwcaps=-AVX2,-FMA
    GLIBC_TUNABLES="$tunables" "$(render_tool "$ROOT/build/linux")" "${settings[@]}" "$work/signal.wav" "$work/x86-64.wav" &&
        cmp "$work/vst2.wav" "$work/x86-64.wav" &&
        "$check" compare "$work/signal.wav" "$work/vst2.wav" 0.3 0.8 0.1 --settle 0 --max-shift 0 \
            --label "tonnerell3-render ($arch)"
}
for arch in "${ARM_ARCHITECTURES[@]}"; do
    log "tonnerell3-render ($arch, $(arm_qemu "$arch")) through the $arch VST 2.4, LV2, VST3 and CLAP builds"
    run render_check "$arch" "$(arm_tmpfs_folder "$arch")/render"
done

# Debian's lv2apply of each architecture, which cannot be installed beside
# this machine's: its package unpacked into the build folder (kept as a cache).
lv2apply_of() {
    local arch="$1" cache="$ROOT/build/arm-cache"
    local root="$cache/lilv-utils-$arch"
    if [ ! -x "$root/usr/bin/lv2apply" ]; then
        mkdir -p "$cache"
        rm -f "$cache"/lilv-utils_*_"$arch".deb
        # As root apt would hand the download to its sandbox user, who cannot write here.
        (cd "$cache" && apt-get download -qq -o APT::Sandbox::User="$(id -un)" "lilv-utils:$arch")
        rm -rf "$root"
        dpkg-deb -x "$cache"/lilv-utils_*_"$arch".deb "$root"
    fi
    echo "$root/usr/bin/lv2apply"
}
for arch in "${ARM_ARCHITECTURES[@]}"; do
    log "lv2apply ($arch, $(arm_qemu "$arch")): the $arch Tonnerell3.lv2"
    # Absolute paths (lilv fails on a relative LV2_PATH); the 32-bit one's on tmpfs.
    work="$ROOT/build/arm-real-hosts/$arch"
    [ "$arch" = armhf ] && work="$(arm_tmpfs_folder "$arch")/lv2apply"
    lv2apply="$(lv2apply_of "$arch")"
    TONNERELL3_LV2APPLY="$(arm_qemu "$arch") -L / $lv2apply" run bash "$ROOT/tests/real_hosts/run_lv2apply.sh" \
        "$(lv2_bundle "$ROOT/build/$arch")" "$ROOT/build/linux/tests/real_hosts/real_host_check" "$work"
done

log "arm stage took $((SECONDS - START)) s"
exit $failed
