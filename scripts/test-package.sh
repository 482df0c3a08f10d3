#!/usr/bin/env bash
# The release packages as a user gets them. Makes them with scripts/build.sh;
# checks the Debian package's contents, that `cmake --install` installs the
# same, lintian (no error; warnings shown) and that its Depends names the
# libraries its binaries need; the same of the arm64 and armhf packages; that
# dist/Tonnerell3.vst3 holds the modules of all five machines; installs the
# amd64 package into a fresh minimal Debian root
# (tests/package/check_fresh_root.sh), where only its Depends brings those
# libraries; installs the package on this machine through apt-get, checks
# what hosts and tools find with no path set
# (tests/package/check_installed.sh), removes it again, also when a check
# fails, and shows that nothing it installed is left; then checks the Windows
# archive (tests/package/check_windows_archive.sh). The plug-ins sit in
# /usr/lib/{vst,lv2,vst3,clap} only while this stage runs; other stages load the
# build trees' files by path.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/package-lib.sh"

need_packages "${BASE_PACKAGES[@]}" "${MINGW_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
    lintian ardour lilv-utils man-db unzip debootstrap

work="$ROOT/build/package"
checks="$ROOT/tests/package"
rm -rf "$work"
mkdir -p "$work"
log "building the deliverables and packages (scripts/build.sh)"
bash "$ROOT/scripts/build.sh" >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    exit 1
}

version="$(project_version "$ROOT/build/linux")"
deb="$ROOT/dist/$(debian_package_name "$version")"
archive="$ROOT/dist/$(windows_archive_name "$version")"
tables_test="$ROOT/build/linux/tests/cross_build/binary_tables_test"
source "$checks/check_lib.sh"
set -e

# --- One version: the README names the package files of the project version.
names=("$(basename "$deb")" "$(basename "$archive")" "$(windows_installer_name "$version")")
for arch in "${ARM_ARCHITECTURES[@]}"; do
    names+=("$(debian_package_name "$version" "$arch")")
done
for name in "${names[@]}"; do
    grep -qF "$name" "$ROOT/README.md" || fail "README.md does not name $name (project version $version)"
done

# --- The Debian package's contents: every deliverable, nothing elsewhere.
log "contents of $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | sed 's:/$::' | grep . >"$work/contents"
cat "$work/contents"
dpkg-deb -f "$deb" Package Version Architecture Depends
has() { grep -qx "$1" "$work/contents"; }
for file in /usr/bin/tonnerell3-render /usr/lib/vst/Tonnerell3.so /usr/lib/lv2/Tonnerell3.lv2/{manifest,Tonnerell3,presets}.ttl \
    /usr/lib/lv2/Tonnerell3.lv2/Tonnerell3.so /usr/lib/vst3/Tonnerell3.vst3/Contents/x86_64-linux/Tonnerell3.so \
    /usr/lib/clap/Tonnerell3.clap \
    /usr/share/man/man1/tonnerell3-render.1.gz /usr/share/bash-completion/completions/tonnerell3-render \
    /usr/share/doc/tonnerell3/README.md /usr/share/doc/tonnerell3/copyright /usr/share/doc/tonnerell3/changelog.gz \
    /usr/share/vst3/presets/mossglider/Tonnerell3/{Default,Bright,Warm}.vstpreset; do
    has "$file" || fail "the package lacks $file"
done
# The README's links work where it is installed.
for page in $(linked_docs); do
    has "/usr/share/doc/tonnerell3/$page" || fail "the package lacks /usr/share/doc/tonnerell3/$page, which the README links to"
done
outside="$(grep -vE '^/usr(/bin(/tonnerell3-render)?|/lib(/(vst|lv2|vst3|clap)(/.*)?)?|/share(/man(/man1(/.*)?)?|/doc(/tonnerell3(/.*)?)?|/vst3(/presets(/mossglider(/Tonnerell3(/.*)?)?)?)?|/bash-completion(/completions(/tonnerell3-render)?)?)?)?$' \
    "$work/contents" || true)"
[ -z "$outside" ] || fail "the package installs outside the plug-in, program and document folders: $outside"

# The same install rules without the package: cmake --install into a prefix.
cmake --install "$ROOT/build/linux" --prefix "$work/prefix" >"$work/cmake-install.log"
(cd "$work/prefix" && find . -mindepth 1 | sed 's:^\.:/usr:' | sort) >"$work/prefix-contents"
grep -vx /usr "$work/contents" | sort | diff - "$work/prefix-contents" ||
    fail "cmake --install does not install what the package holds"
grep -qx "Plug-in: *$work/prefix/lib/vst/Tonnerell3.so" <("$work/prefix/bin/tonnerell3-render" --list) ||
    fail "tonnerell3-render installed under a prefix does not find the VST 2.4 library there"

# lintian_check DEB: no lintian error; warnings shown.
lintian_check() {
    local log
    log="$work/lintian-$(basename "$1" .deb).log"
    lintian --fail-on error "$1" >"$log" 2>&1 || fail "lintian reports errors for $(basename "$1")"
    grep -E '^[EW]: ' "$log" || echo "lintian: no errors, no warnings for $(basename "$1")"
}
# depends_check DEB: the Depends line (from dpkg-shlibdeps) names the
# libraries the package's binaries need; without it apt installs nothing
# they need on a machine that lacks them.
depends_check() {
    local depends names
    depends="$(dpkg-deb -f "$1" Depends)"
    # The package names, one a line, without their versions.
    names="$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')"
    for library in libc6 libstdc++6 libsndfile1 libfftw3 liblilv; do
        awk -v name="$library" 'index($0, name) == 1 { found = 1 } END { exit !found }' <<<"$names" ||
            fail "$(basename "$1") does not depend on $library: Depends: $depends"
    done
}
log "lintian"
lintian_check "$deb"
depends_check "$deb"

# --- The ARM packages: the same files (the VST3 module in its machine's
# folder), their own architecture, Depends and lintian as for amd64.
for arch in "${ARM_ARCHITECTURES[@]}"; do
    arm_deb="$ROOT/dist/$(debian_package_name "$version" "$arch")"
    log "contents of $(basename "$arm_deb")"
    folder="$(basename "$(dirname "$(vst3_module "$ROOT/build/$arch")")")"
    dpkg-deb -c "$arm_deb" | awk '{print substr($6, 2)}' | sed 's:/$::' | grep . |
        sed "s:/Contents/$folder:/Contents/x86_64-linux:" | diff "$work/contents" - ||
        fail "$(basename "$arm_deb") does not hold the files of $(basename "$deb")"
    [ "$(dpkg-deb -f "$arm_deb" Architecture)" = "$arch" ] || fail "$(basename "$arm_deb") is not for $arch"
    dpkg-deb -f "$arm_deb" Depends
    depends_check "$arm_deb"
    lintian_check "$arm_deb"
done

# --- dist/Tonnerell3.vst3: one bundle with the module of every machine.
log "the VST3 bundle in dist/"
(cd "$ROOT/dist/Tonnerell3.vst3" && find . -type f | LC_ALL=C sort) >"$work/vst3-bundle"
cat "$work/vst3-bundle"
printf './Contents/%s\n' aarch64-linux/Tonnerell3.so armv7l-linux/Tonnerell3.so x86-win/Tonnerell3.vst3 \
    x86_64-linux/Tonnerell3.so x86_64-win/Tonnerell3.vst3 | diff - "$work/vst3-bundle" ||
    fail "dist/Tonnerell3.vst3 does not hold exactly the five machines' modules"

log "the amd64 package in a fresh minimal Debian root"
bash "$checks/check_fresh_root.sh" "$deb" "$ROOT/build/fresh-root-cache" "$work/fresh-root" ||
    fail "$(basename "$deb") in a fresh Debian root"

# --- Installed on this machine, removed again on any exit.
remove_package() {
    if dpkg-query -W -f='${Status}' tonnerell3 2>/dev/null | grep -q "install ok installed"; then
        $SUDO apt-get remove --purge -y -qq -o DPkg::Lock::Timeout=900 tonnerell3 >/dev/null
    fi
}
remove_package
trap remove_package EXIT
log "apt-get install ./dist/$(basename "$deb") (as the README says)"
(cd "$ROOT" && $SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=900 "./dist/$(basename "$deb")") >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    exit 1
}
dpkg-query -L tonnerell3 >"$work/installed"

log "what hosts and tools find of the installed package"
bash "$checks/check_installed.sh" "$version" "$work/installed-checks" "$tables_test" ||
    fail "the installed package"

log "apt-get remove --purge tonnerell3"
remove_package
trap - EXIT
left=()
while read -r path; do
    [ -e "$path" ] || continue
    # Folders other packages own stay.
    [ -d "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
    left+=("$path")
done <"$work/installed"
if [ ${#left[@]} -gt 0 ]; then
    fail "left after removal: ${left[*]}"
else
    echo "removed: none of the $(wc -l <"$work/installed") paths it installed is left (folders of other packages kept)"
fi

log "the Windows archive $(basename "$archive")"
bash "$checks/check_windows_archive.sh" "$archive" "$WINDOWS_FOLDER" "$work/windows" "$tables_test" "$ROOT/build/linux" ||
    fail "the Windows archive"

finish
log "package stage passed"
