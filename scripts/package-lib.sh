# Release packages (sourced after lib.sh): the Debian package, made by CPack
# from the Linux build, and the Windows archive, made from the Windows
# deliverables in dist/. scripts/build.sh makes both; scripts/test-package.sh
# checks them.

# dpkg-shlibdeps (dpkg-dev) and file for CPack's dependency list, help2man for
# the manual page.
PACKAGE_PACKAGES=(dpkg-dev file help2man)

# The folder inside the Windows archive: the one folder a user copies.
WINDOWS_FOLDER=Tonnerell3

# project_version BUILD_DIR: the project version of a configured build tree.
project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }

# debian_package_name VERSION and windows_archive_name VERSION: the file names.
debian_package_name() { echo "tonnerell3_$1_amd64.deb"; }
windows_archive_name() { echo "Tonnerell3-$1-windows.zip"; }

# make_debian_package LINUX_BUILD OUT_DIR: the .deb of the Linux build in OUT_DIR.
make_debian_package() {
    local build="$1" out="$2" work="$1/cpack"
    rm -rf "$work"
    mkdir -p "$work" "$out"
    if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        return 1
    fi
    cp "$work/$(debian_package_name "$(project_version "$build")")" "$out/"
}

# make_windows_archive DIST VERSION [PRESETS]: DIST/Tonnerell3-VERSION-windows.zip
# from the Windows deliverables in DIST: one folder with both VST 2.4 DLLs, the
# VST3 bundle's Windows modules and the README as text, and the factory
# presets the Linux build wrote into PRESETS (the same bytes on every
# platform): the .fxp files beside the DLLs, the .vstpreset files in the
# layout of Windows' VST3 preset folders ("VST3 Presets\mossglider\Tonnerell3",
# under Documents or C:\ProgramData).
make_windows_archive() {
    local dist="$1" version="$2" presets="${3:-$ROOT/build/linux/factory-presets}"
    local stage="$dist/.windows-archive"
    local folder="$stage/$WINDOWS_FOLDER"
    rm -rf "$stage"
    mkdir -p "$folder"
    cp "$dist/Tonnerell364.dll" "$dist/Tonnerell332.dll" "$folder/"
    cp "$ROOT/README.md" "$folder/README.txt"
    cp -r "$dist/Tonnerell3.vst3" "$folder/"
    rm -rf "$folder/Tonnerell3.vst3/Contents/x86_64-linux"
    cp "$presets"/vst2/*.fxp "$folder/"
    mkdir -p "$folder/VST3 Presets/mossglider/Tonnerell3"
    cp "$presets"/vst3/*.vstpreset "$folder/VST3 Presets/mossglider/Tonnerell3/"
    local archive
    archive="$dist/$(windows_archive_name "$version")"
    rm -f "$archive"
    (cd "$stage" && cmake -E tar cf "$archive" --format=zip "$WINDOWS_FOLDER")
    rm -rf "$stage"
}
