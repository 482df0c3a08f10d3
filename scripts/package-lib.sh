# Release packages (sourced after lib.sh): the Debian package, made by CPack
# from the Linux build, and the Windows archive, made from the Windows
# deliverables in dist/. scripts/build.sh makes both; scripts/test-package.sh
# checks them.

# dpkg-shlibdeps (dpkg-dev) and file for CPack's dependency list, help2man for
# the manual page.
PACKAGE_PACKAGES=(dpkg-dev file help2man nsis)

# The folder inside the Windows archive: the one folder a user copies.
WINDOWS_FOLDER=Tonnerell3

# project_version BUILD_DIR: the project version of a configured build tree.
project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }

# debian_package_name VERSION [ARCH], windows_archive_name VERSION,
# windows_installer_name VERSION and
# lv2_archive_name VERSION ARCH: the file names (ARCH a Debian architecture,
# amd64 by default).
debian_package_name() { echo "tonnerell3_$1_${2:-amd64}.deb"; }
windows_archive_name() { echo "Tonnerell3-$1-windows.zip"; }
windows_installer_name() { echo "Tonnerell3-$1-windows-setup.exe"; }
lv2_archive_name() { echo "Tonnerell3-$1-lv2-$2.tar.gz"; }

# debian_architecture BUILD_DIR: the Debian architecture a build tree's
# package is for (its cross toolchain's, else this machine's).
debian_architecture() {
    local arch
    arch="$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$1/CPackConfig.cmake")"
    echo "${arch:-$(dpkg --print-architecture)}"
}

# make_debian_package BUILD OUT_DIR: the .deb of a Linux build (this machine's
# or an ARM one) in OUT_DIR. dpkg-shlibdeps finds the ARM binaries' libraries
# among the multiarch :arm64 / :armhf packages.
make_debian_package() {
    local build="$1" out="$2" work="$1/cpack"
    rm -rf "$work"
    mkdir -p "$work" "$out"
    if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        return 1
    fi
    cp "$work/$(debian_package_name "$(project_version "$build")" "$(debian_architecture "$build")")" "$out/"
}

# linked_docs: the pages of docs/ the README links to (docs/NAME, one a line);
# the packages ship them beside it.
linked_docs() { grep -oE 'docs/[a-z_-]+\.[a-z]+' "$ROOT/README.md" | sort -u; }

# make_lv2_archive BUNDLE ARCHIVE: ARCHIVE (.tar.gz) holding the LV2 bundle
# folder, as boards that install bundles by upload (Zynthian, MOD) take it.
make_lv2_archive() {
    local bundle="$1" archive="$2"
    rm -f "$archive"
    tar -C "$(dirname "$bundle")" --owner=0 --group=0 --numeric-owner -czf "$archive" "$(basename "$bundle")"
}

# make_windows_archive DIST VERSION BUILD [PRESETS]:
# DIST/Tonnerell3-VERSION-windows.zip from the Windows deliverables in DIST
# and the CLAP modules of the Windows builds under BUILD: one folder with
# both VST 2.4 DLLs, the VST3 bundle's Windows modules,
# CLAP/x64/Tonnerell3.clap and CLAP/x86/Tonnerell3.clap, the README as text,
# and the factory presets the Linux build wrote into PRESETS (default
# BUILD/linux/factory-presets; the same bytes on every platform): the .fxp
# files beside the DLLs, the .vstpreset files in the layout of Windows' VST3
# preset folders ("VST3 Presets\mossglider\Tonnerell3", under Documents or
# C:\ProgramData).
make_windows_archive() {
    local dist="$1" version="$2" build="$3" presets="${4:-$3/linux/factory-presets}"
    local stage="$dist/.windows-archive"
    local folder="$stage/$WINDOWS_FOLDER"
    rm -rf "$stage"
    mkdir -p "$folder"
    cp "$dist/Tonnerell364.dll" "$dist/Tonnerell332.dll" "$folder/"
    cp "$ROOT/README.md" "$folder/README.txt"
    # The pages the README links to, so that its links work in the folder.
    mkdir -p "$folder/docs"
    for page in $(linked_docs); do cp "$ROOT/$page" "$folder/docs/"; done
    cp -r "$dist/Tonnerell3.vst3" "$folder/"
    # Only the Windows modules: every other machine has its own package.
    rm -rf "$folder/Tonnerell3.vst3/Contents/"*-linux
    mkdir -p "$folder/CLAP/x64" "$folder/CLAP/x86"
    cp "$(clap_module "$build/win64")" "$folder/CLAP/x64/"
    cp "$(clap_module "$build/win32")" "$folder/CLAP/x86/"
    cp "$presets"/vst2/*.fxp "$folder/"
    mkdir -p "$folder/VST3 Presets/mossglider/Tonnerell3"
    cp "$presets"/vst3/*.vstpreset "$folder/VST3 Presets/mossglider/Tonnerell3/"
    local archive
    archive="$dist/$(windows_archive_name "$version")"
    rm -f "$archive"
    (cd "$stage" && cmake -E tar cf "$archive" --format=zip "$WINDOWS_FOLDER")
    rm -rf "$stage"
}

# make_windows_installer DIST VERSION: DIST/Tonnerell3-VERSION-windows-setup.exe,
# the NSIS installer (packaging/windows/tonnerell3.nsi) of the files in the
# Windows archive DIST/Tonnerell3-VERSION-windows.zip, unpacked, so that both
# hold the same bytes. makensis warnings are errors.
make_windows_installer() {
    local dist="$1" version="$2"
    local work="$dist/.windows-installer"
    local folder="$work/$WINDOWS_FOLDER" installer
    installer="$dist/$(windows_installer_name "$version")"
    rm -rf "$work" "$installer"
    mkdir -p "$work"
    (cd "$work" && cmake -E tar xf "$dist/$(windows_archive_name "$version")")
    # The archive's documents and presets by name, for installing and removing each.
    {
        echo '!macro ForEachDoc ACTION'
        (cd "$folder/docs" && ls) | sed 's/.*/    !insertmacro ${ACTION} "&"/'
        echo '!macroend'
        echo '!macro ForEachPreset ACTION DIR'
        (cd "$folder" && ls -- *.fxp) | sed 's/\.fxp$//; s/.*/    !insertmacro ${ACTION} "${DIR}" "&"/'
        echo '!macroend'
    } >"$work/zip-files.nsh"
    # Notepad's line ends; the installer's own name in the examples.
    sed "s/\$/\r/; s/-VERSION-/-$version-/g" "$ROOT/packaging/windows/README-Windows.txt" >"$work/README-Windows.txt"
    if ! makensis -WX -V2 -DVERSION="$version" -DZIPDIR="$folder" \
        -DFILELIST="$work/zip-files.nsh" -DWINDOWS_TEXT_FILE="$work/README-Windows.txt" -DOUTFILE="$installer" \
        "$ROOT/packaging/windows/tonnerell3.nsi" >"$work/makensis.log" 2>&1; then
        cat "$work/makensis.log" >&2
        return 1
    fi
    rm -rf "$work"
}
