#!/usr/bin/env bash
# Builds every deliverable (Linux VST2 shared object, the LV2 bundle
# Tonnerell3.lv2, Tonnerell364.dll, Tonnerell332.dll, the VST3 bundle
# Tonnerell3.vst3 holding the Linux, Windows x86-64 and Windows x86 modules,
# and the Linux CLAP module Tonnerell3.clap; the two Windows CLAP modules go
# into the Windows archive) into dist/ with the Debian package and the Windows archive made from them,
# then renders the demo signal through the freshly built plug-in into
# out/demo/.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/package-lib.sh"

need_packages "${BASE_PACKAGES[@]}" "${MINGW_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

log "Linux build"
configure_and_build "$ROOT/build/linux"
log "Windows x86-64 build"
configure_windows x86_64 "$ROOT/build/win64"
log "Windows 32-bit x86 build"
configure_windows i686 "$ROOT/build/win32"

mkdir -p "$ROOT/dist"
cp "$ROOT/build/linux/shells/vst2/Tonnerell3.so" "$ROOT/build/win64/shells/vst2/Tonnerell364.dll" \
    "$ROOT/build/win32/shells/vst2/Tonnerell332.dll" "$ROOT/dist/"
rm -rf "$ROOT/dist/Tonnerell3.lv2"
cp -r "$ROOT/build/linux/lv2/Tonnerell3.lv2" "$ROOT/dist/"
# One VST3 bundle, one Contents/<architecture> folder per build.
rm -rf "$ROOT/dist/Tonnerell3.vst3"
mkdir -p "$ROOT/dist/Tonnerell3.vst3"
for build in linux win64 win32; do
    cp -R "$ROOT/build/$build/shells/vst3/Tonnerell3.vst3/." "$ROOT/dist/Tonnerell3.vst3/"
done
cp "$ROOT/build/linux/shells/clap/Tonnerell3.clap" "$ROOT/dist/"
log "Debian package and Windows archive"
version="$(project_version "$ROOT/build/linux")"
make_debian_package "$ROOT/build/linux" "$ROOT/dist"
make_windows_archive "$ROOT/dist" "$version" "$ROOT/build"
log "deliverables in dist/:"
ls -l "$ROOT/dist"
find "$ROOT/dist/Tonnerell3.vst3" -type f | sed "s:^$ROOT/::"

if [ -x "$ROOT/build/linux/host/tonnerell3-render" ]; then
    log "rendering the demo signal"
    # Each build replaces the demo files of the one before.
    "$ROOT/build/linux/host/tonnerell3-render" --demo "$ROOT/out/demo" --overwrite --plugin "$ROOT/dist/Tonnerell3.so"
    log "demo renders and response plot in out/demo/"
    ls -l "$ROOT/out/demo"
fi
