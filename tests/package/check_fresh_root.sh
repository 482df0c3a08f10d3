#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian root (debootstrap
# --variant=minbase from the mirror and release this machine's apt uses), in
# which nothing else brings the libraries the package's binaries need: only
# its Depends line can. Then every binary it installed finds its libraries,
# and tonnerell3-render runs and loads the installed VST 2.4 library.
#
#   check_fresh_root.sh DEB CACHE_DIR WORK_DIR
#
# The bootstrapped root (with its package lists and downloaded packages) is
# kept in CACHE_DIR, and copied into WORK_DIR for each run.
source "$(dirname "$0")/check_lib.sh"
deb="$1" cache="$2" work="$3"

# The Debian release and mirror of this machine's apt sources.
read -r mirror release < <(apt-get indextargets --format '$(REPO_URI) $(CODENAME)' 'Origin: Debian' \
    'Label: Debian' 'Created-By: Packages' | sort -u | head -n 1)
[ -n "${release:-}" ] || {
    fail "no Debian release among this machine's apt sources"
    finish
}
base="$cache/$release-minbase"
if [ ! -e "$base/.ready" ]; then
    echo "bootstrapping a minimal $release root from $mirror into $base"
    rm -rf "$base"
    mkdir -p "$cache"
    debootstrap --variant=minbase "$release" "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 || {
        tail -n 20 "$cache/debootstrap.log" >&2
        fail "debootstrap"
        finish
    }
    cp /etc/resolv.conf "$base/etc/resolv.conf"
    chroot "$base" apt-get update -qq || fail "apt-get update in the fresh root"
    touch "$base/.ready"
fi

root="$work/root"
rm -rf "$root"
mkdir -p "$work"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
name="$(basename "$deb")"
echo "apt-get install ./$name in a fresh minimal $release root"
if ! chroot "$root" apt-get install -y -qq --no-install-recommends "/tmp/$name" >"$work/install.log" 2>&1; then
    tail -n 20 "$work/install.log" >&2
    fail "apt-get install of $name into a fresh $release root"
fi
# Keep what apt downloaded for the next run.
cp -n "$root"/var/cache/apt/archives/*.deb "$base/var/cache/apt/archives/" 2>/dev/null || true

# Every ELF file the package installed finds all its libraries.
while read -r path; do
    [ -f "$root$path" ] && [ "$(head -c 4 "$root$path" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    missing="$(chroot "$root" ldd "$path" 2>&1 | grep 'not found' || true)"
    if [ -n "$missing" ]; then
        fail "$path in the fresh root: $missing"
    else
        echo "all libraries found: $path"
    fi
done < <(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}')

expect "tonnerell3-render --version in the fresh root" chroot "$root" tonnerell3-render --version
# Named by path: the default one is found through /proc, which the root lacks
# (the package stage checks that default on this machine).
chroot "$root" tonnerell3-render --list --plugin /usr/lib/vst/Tonnerell3.so >"$work/list.txt" 2>&1
grep -q "Effect name: *Tonnerell3" "$work/list.txt" || {
    cat "$work/list.txt" >&2
    fail "tonnerell3-render in the fresh root cannot load /usr/lib/vst/Tonnerell3.so"
}
rm -rf "$root"
finish
