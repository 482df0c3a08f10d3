#!/usr/bin/env bash
# The Windows deliverables under Wine: cross-builds Tonnerell364.dll and
# Tonnerell332.dll with their tests, runs the host-level and DSP tests against
# each DLL (wine64 for the 64-bit one, 32-bit Wine for the other) and the VST3
# host tests against each Tonnerell3.vst3 module (and a module whose InitDll
# refuses) and the CLAP host tests
# against each Tonnerell3.clap, checks the import and export tables of all
# these libraries, and compares the three
# builds through the cross-build probe. Wine runs quietly, without a display,
# in a throw-away prefix under the build folder; its server is stopped at the
# end, also on failure. TONNERELL3_BUILD_ROOT moves the build folder (default
# build/).
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/wine-lib.sh"

BUILD="${TONNERELL3_BUILD_ROOT:-$ROOT/build}"
START=$SECONDS

need_i386
need_packages "${BASE_PACKAGES[@]}" "${MINGW_PACKAGES[@]}" "${WINE_PACKAGES[@]}"

log "Windows x86-64 build"
configure_windows x86_64 "$BUILD/win64"
log "Windows 32-bit x86 build"
configure_windows i686 "$BUILD/win32"
log "Linux build"
configure_and_build "$BUILD/linux"

# The unit stage checks the Linux libraries' tables; these are the Windows ones.
# pe_tables KIND [EXPORTS]: the import and export tables of the KIND library
# (artefacts.tsv) of both Windows builds; EXPORTS, the entries it must
# export, defaults to the VST 2.4 build's.
pe_tables() {
    local kind="$1" exports="${2:-}" width format
    for width in 64 32; do
        format=pei-x86-64
        [ "$width" = 32 ] && format=pei-i386
        TONNERELL3_BINARY="$(build_artefact "$BUILD/win$width" "$kind")" TONNERELL3_PE_FORMAT=$format \
            TONNERELL3_EXPORTS="$exports" TONNERELL3_OBJDUMP="$(command -v x86_64-w64-mingw32-objdump)" \
            gtest_filtered 'PeTables.*' "$BUILD/linux/tests/cross_build/binary_tables_test" --gtest_brief=1
    done
}
log "import and export tables of Tonnerell364.dll and Tonnerell332.dll"
pe_tables vst2
log "import and export tables of both Windows Tonnerell3.vst3 modules"
pe_tables vst3 "GetPluginFactory InitDll ExitDll"
log "import and export tables of both Windows Tonnerell3.clap modules"
pe_tables clap clap_entry

log "fresh Wine prefix in $BUILD/wine/prefix"
start_wine "$BUILD/wine/prefix" "$BUILD/wine/wineboot.log"

failed=0
run() {
    if ! "$@"; then
        log "FAILED: $*"
        failed=1
    fi
}

for width in 64 32; do
    loader=$(wine_for "$width")
    dll="$(vst2_library "$BUILD/win$width")"
    log "host-level and DSP tests against Tonnerell3$width.dll under $(basename "$loader")"
    TONNERELL3_PLUGIN="$(windows_path "$dll")" run "$loader" "$BUILD/win$width/tests/vst2_host/vst2_host_tests.exe" --gtest_brief=1
    run "$loader" "$BUILD/win$width/tests/dsp_tests.exe" --gtest_brief=1
    log "VST3 host tests against the $width-bit Tonnerell3.vst3 under $(basename "$loader")"
    TONNERELL3_VST3_MODULE="$(windows_path "$(vst3_module "$BUILD/win$width")")" TONNERELL3_PLUGIN="$(windows_path "$dll")" \
        TONNERELL3_VST3_REFUSING_MODULE="$(windows_path "$BUILD/win$width/tests/vst3_host/vst3_refusing_entry.dll")" \
        run "$loader" "$BUILD/win$width/tests/vst3_host/vst3_host_tests.exe" --gtest_brief=1
    log "CLAP host tests against the $width-bit Tonnerell3.clap under $(basename "$loader")"
    TONNERELL3_CLAP_MODULE="$(windows_path "$(clap_module "$BUILD/win$width")")" TONNERELL3_PLUGIN="$(windows_path "$dll")" \
        run "$loader" "$BUILD/win$width/tests/clap_host/clap_host_tests.exe" --gtest_brief=1
done

# probe BUILD RECORD [SOURCE_RECORD [--x87-53-bit]]: runs the probe of one build.
RECORDS="$BUILD/wine/probe-records"
probe() {
    local build="$1" record="$2" source="${3:-}" option="${4:-}"
    case "$build" in
    linux)
        "$BUILD/linux/tests/cross_build/cross_build_probe" "$(vst2_library "$BUILD/linux")" "$record" ${source:+"$source"}
        ;;
    win64 | win32)
        local width=${build#win}
        "$(wine_for "$width")" "$BUILD/$build/tests/cross_build/cross_build_probe.exe" ${option:+"$option"} \
            "$(windows_path "$(vst2_library "$BUILD/$build")")" "$(windows_path "$record")" \
            ${source:+"$(windows_path "$source")"}
        ;;
    esac
}

log "cross-build probe: chunks and outputs of all three builds"
rm -rf "$RECORDS"
mkdir -p "$RECORDS"
for build in linux win64 win32; do
    run probe "$build" "$RECORDS/$build.rec"
done
run probe win32 "$RECORDS/win32-x87-53.rec" "" --x87-53-bit
for target in linux win64 win32; do
    for source in linux win64 win32; do
        [ "$target" = "$source" ] || run probe "$target" "$RECORDS/$target-from-$source.rec" "$RECORDS/$source.rec"
    done
done
TONNERELL3_PROBE_RECORDS="$RECORDS" run gtest_filtered 'CrossBuild.*' "$BUILD/linux/tests/cross_build/cross_build_compare" --gtest_brief=1

# The installer as a Windows user meets it, in fresh prefixes of its own.
log "windows-installer: the Windows installer in fresh Wine prefixes of its own"
run bash "$ROOT/tests/windows_installer/check_installer.sh" "$BUILD"

log "wine stage took $((SECONDS - START)) s"
exit $failed
