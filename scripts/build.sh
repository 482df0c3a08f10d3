#!/usr/bin/env bash
# Builds every deliverable (Linux VST2 shared object, the LV2 bundle
# Tonnerell3.lv2, Tonnerell364.dll, Tonnerell332.dll, the Linux CLAP module
# Tonnerell3.clap, the same Linux files for arm64 and armhf in dist/arm64/ and
# dist/armhf/, and the VST3 bundle Tonnerell3.vst3 holding the modules of all
# five machines) into dist/ with the Debian packages (amd64, arm64, armhf), an
# LV2 archive per ARM architecture and the Windows archive (which also holds
# the two Windows CLAP modules) made from them, then renders the demo signal
# through the freshly built plug-in into out/demo/. The web build (the
# WebAssembly module, its page, worklet and WAM plug-in) goes to dist/web/.
# A newer compiler's new warnings never stop it (TONNERELL3_WERROR=ON makes
# them errors, as in the test stages).
export TONNERELL3_WERROR="${TONNERELL3_WERROR:-OFF}"
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/package-lib.sh"
source "$ROOT/scripts/web-lib.sh"

need_packages "${BASE_PACKAGES[@]}" "${MINGW_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
need_arm_builds "${ARM_ARCHITECTURES[@]}"

log "Linux build"
configure_and_build "$ROOT/build/linux"
log "Windows x86-64 build"
configure_windows x86_64 "$ROOT/build/win64"
log "Windows 32-bit x86 build"
configure_windows i686 "$ROOT/build/win32"
for arch in "${ARM_ARCHITECTURES[@]}"; do
    log "Linux $arch build"
    configure_arm "$arch" "$ROOT/build/$arch"
done

mkdir -p "$ROOT/dist"
cp "$(vst2_library "$ROOT/build/linux")" "$(vst2_library "$ROOT/build/win64")" \
    "$(vst2_library "$ROOT/build/win32")" "$(clap_module "$ROOT/build/linux")" "$ROOT/dist/"
rm -rf "$ROOT/dist/Tonnerell3.lv2"
cp -r "$(lv2_bundle "$ROOT/build/linux")" "$ROOT/dist/"
# One VST3 bundle, one Contents/<architecture> folder per build.
rm -rf "$ROOT/dist/Tonnerell3.vst3"
mkdir -p "$ROOT/dist/Tonnerell3.vst3"
for build in linux win64 win32 "${ARM_ARCHITECTURES[@]}"; do
    cp -R "$(vst3_bundle "$ROOT/build/$build")/." "$ROOT/dist/Tonnerell3.vst3/"
done
# Everything else an ARM build makes goes to dist/ARCH/, whatever the formats.
for arch in "${ARM_ARCHITECTURES[@]}"; do
    rm -rf "${ROOT:?}/dist/$arch"
    mkdir -p "$ROOT/dist/$arch"
    for kind in $(artefact_kinds "$ROOT/build/$arch"); do
        case "$kind" in
        vst3) ;;
        lv2) cp -r "$(lv2_bundle "$ROOT/build/$arch")" "$ROOT/dist/$arch/" ;;
        *) cp "$(build_artefact "$ROOT/build/$arch" "$kind")" "$ROOT/dist/$arch/" ;;
        esac
    done
done

log "web build into dist/web/"
build_web "$ROOT/build/web" "$ROOT/dist/web"

log "Debian packages, LV2 archives and the Windows archive"
version="$(project_version "$ROOT/build/linux")"
for build in linux "${ARM_ARCHITECTURES[@]}"; do
    make_debian_package "$ROOT/build/$build" "$ROOT/dist"
done
for arch in "${ARM_ARCHITECTURES[@]}"; do
    make_lv2_archive "$ROOT/dist/$arch/Tonnerell3.lv2" "$ROOT/dist/$(lv2_archive_name "$version" "$arch")"
done
make_windows_archive "$ROOT/dist" "$version" "$ROOT/build"
# Its installer, from the archive's files (NSIS; its warnings are errors).
make_windows_installer "$ROOT/dist" "$version"
log "deliverables in dist/:"
ls -l "$ROOT/dist" "${ARM_ARCHITECTURES[@]/#/$ROOT/dist/}"
find "$ROOT/dist/Tonnerell3.vst3" -type f | sed "s:^$ROOT/::"

render="$(render_tool "$ROOT/build/linux" 2>/dev/null || true)"
if [ -n "$render" ] && [ -x "$render" ]; then
    log "rendering the demo signal"
    # Each build replaces the demo files of the one before.
    "$render" --demo "$ROOT/out/demo" --overwrite --plugin "$ROOT/dist/Tonnerell3.so"
    log "demo renders and response plot in out/demo/"
    ls -l "$ROOT/out/demo"
fi
