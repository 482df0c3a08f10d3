#!/usr/bin/env bash
# The release packages as a user gets them. Makes them with scripts/build.sh;
# checks the Debian package's contents, that `cmake --install` installs the
# same, and lintian (no error; warnings shown); installs the package on this
# machine through apt-get, checks what hosts and tools find with no path set
# (tests/package/check_installed.sh), removes it again, also when a check
# fails, and shows that nothing it installed is left; then checks the Windows
# archive (tests/package/check_windows_archive.sh). The plug-ins sit in
# /usr/lib/{vst,lv2,vst3} only while this stage runs; other stages load the
# build trees' files by path.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/package-lib.sh"

need_packages "${BASE_PACKAGES[@]}" "${MINGW_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
    lintian ardour lilv-utils man-db unzip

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
for name in "$(basename "$deb")" "$(basename "$archive")"; do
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
    /usr/share/man/man1/tonnerell3-render.1.gz /usr/share/bash-completion/completions/tonnerell3-render \
    /usr/share/doc/tonnerell3/README.md /usr/share/doc/tonnerell3/copyright /usr/share/doc/tonnerell3/changelog.gz; do
    has "$file" || fail "the package lacks $file"
done
outside="$(grep -vE '^/usr(/bin(/tonnerell3-render)?|/lib(/(vst|lv2|vst3)(/.*)?)?|/share(/man(/man1(/.*)?)?|/doc(/tonnerell3(/.*)?)?|/bash-completion(/completions(/tonnerell3-render)?)?)?)?$' \
    "$work/contents" || true)"
[ -z "$outside" ] || fail "the package installs outside the plug-in, program and document folders: $outside"

# The same install rules without the package: cmake --install into a prefix.
cmake --install "$ROOT/build/linux" --prefix "$work/prefix" >"$work/cmake-install.log"
(cd "$work/prefix" && find . -mindepth 1 | sed 's:^\.:/usr:' | sort) >"$work/prefix-contents"
grep -vx /usr "$work/contents" | sort | diff - "$work/prefix-contents" ||
    fail "cmake --install does not install what the package holds"
grep -qx "Plug-in: *$work/prefix/lib/vst/Tonnerell3.so" <("$work/prefix/bin/tonnerell3-render" --list) ||
    fail "tonnerell3-render installed under a prefix does not find the VST 2.4 library there"

log "lintian"
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian reports errors"
grep -E '^[EW]: ' "$work/lintian.log" || echo "lintian: no errors, no warnings"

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
bash "$checks/check_windows_archive.sh" "$archive" "$WINDOWS_FOLDER" "$work/windows" "$tables_test" ||
    fail "the Windows archive"

finish
log "package stage passed"
