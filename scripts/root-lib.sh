# Debian roots of other releases, for the stages that build and test in them
# (sourced after lib.sh, not run): one minimal root per release, bootstrapped
# once with debootstrap from this machine's Debian mirror and kept in
# build/debian-roots/RELEASE; the packages a stage needs are installed into
# it and stay there for the next run.
#
# Inside a root no package starts a daemon (policy-rc.d exits 101) and dpkg
# keeps Ardour's EQ bundle (a-eq.lv2, from ardour-lv2-plugins, which ardour
# depends on) out. A stage enters the root with enter_root, which mounts
# /proc, /sys, /dev, a private /dev/shm and this checkout read-only at /src;
# leave_root (run on exit) ends every process started in the root and
# undoes the mounts.

ROOTS_CACHE="$ROOT/build/debian-roots"

# debian_mirror: the Debian mirror this machine's apt uses.
debian_mirror() {
    apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Label: Debian' 'Created-By: Packages' |
        sort -u | head -n 1
}

# need_root RELEASE: sets root to the cached minimal root of RELEASE,
# bootstrapping it when it is missing or unfinished. Says in one line why
# and fails when it cannot be made.
need_root() {
    local release="$1" mirror
    root="$ROOTS_CACHE/$release"
    [ -e "$root/.ready" ] && return 0
    need_packages debootstrap
    mirror="$(debian_mirror)"
    log "bootstrapping a minimal Debian $release root from ${mirror:-no mirror} into $root"
    root_unmounted "$root" || return 1
    rm -rf "$root"
    mkdir -p "$ROOTS_CACHE"
    if [ -z "$mirror" ] || ! debootstrap --variant=minbase "$release" "$root" "$mirror" \
        >"$ROOTS_CACHE/$release-debootstrap.log" 2>&1; then
        echo "FAILED: cannot bootstrap a Debian $release root from ${mirror:-no mirror (none among the apt sources)}" \
            "(see $ROOTS_CACHE/$release-debootstrap.log)" >&2
        return 1
    fi
    # No daemon starts while packages install; Ardour's EQ never lands.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    printf 'path-exclude=*/a-eq.lv2\npath-exclude=*/a-eq.lv2/*\n' >"$root/etc/dpkg/dpkg.cfg.d/tonnerell3-no-a-eq"
    printf 'APT::Install-Recommends "false";\nAPT::Install-Suggests "false";\n' >"$root/etc/apt/apt.conf.d/90tonnerell3"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    if ! chroot "$root" apt-get update -qq; then
        echo "FAILED: apt-get update in the Debian $release root" >&2
        return 1
    fi
    touch "$root/.ready"
}

# root_unmounted DIR: true when nothing is mounted below DIR (a root is
# never removed while this checkout is bound into it).
root_unmounted() {
    if findmnt -rn -o TARGET | grep -q "^$1/"; then
        echo "FAILED: $1 still has mounts; not touching it" >&2
        return 1
    fi
}

# in_root COMMAND...: runs COMMAND in the root, with a plain environment.
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# root_packages PACKAGE...: installs the missing packages in the root.
root_packages() {
    local missing=() package
    for package in "$@"; do
        in_root dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing in the root: ${missing[*]}"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    in_root apt-get update -qq
    in_root apt-get install -y -qq "${missing[@]}" >"$root/tmp/apt-install.log" 2>&1 || {
        tail -n 20 "$root/tmp/apt-install.log" >&2
        return 1
    }
}

# root_package_installable PACKAGE: the root's apt has a candidate for it.
root_package_installable() {
    in_root apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'
}

# enter_root: mounts what programs in the root need; leave_root undoes it
# (and runs on exit).
ROOT_MOUNTS=()
enter_root() {
    local target
    # Left by a run that was killed: undone first, so that mounts never stack.
    unmount_below "$root"
    mount -t proc proc "$root/proc" && ROOT_MOUNTS+=("$root/proc")
    mount --bind /sys "$root/sys" && mount -o remount,bind,ro "$root/sys" && ROOT_MOUNTS+=("$root/sys")
    mount --bind /dev "$root/dev" && ROOT_MOUNTS+=("$root/dev")
    mount --bind /dev/pts "$root/dev/pts" && ROOT_MOUNTS+=("$root/dev/pts")
    mount -t tmpfs -o size=512m,mode=1777 tmpfs "$root/dev/shm" && ROOT_MOUNTS+=("$root/dev/shm")
    mkdir -p "$root/src"
    mount --bind "$ROOT" "$root/src" && mount -o remount,bind,ro "$root/src" && ROOT_MOUNTS+=("$root/src")
    trap leave_root EXIT
    # A stage stopped by a signal still undoes its mounts.
    trap 'exit 1' INT TERM
    for target in proc sys dev dev/pts dev/shm src; do
        mountpoint -q "$root/$target" || {
            echo "FAILED: cannot mount $target in the root" >&2
            return 1
        }
    done
}

# leave_root: ends every process whose root is the root (by pid), then
# unmounts in reverse order.
leave_root() {
    local pid index
    for pid in $(root_pids); do kill "$pid" 2>/dev/null || true; done
    sleep 0.5
    for pid in $(root_pids); do kill -9 "$pid" 2>/dev/null || true; done
    for ((index = ${#ROOT_MOUNTS[@]} - 1; index >= 0; index--)); do
        umount "${ROOT_MOUNTS[index]}" 2>/dev/null || umount -l "${ROOT_MOUNTS[index]}" || true
    done
    ROOT_MOUNTS=()
    unmount_below "$root"
}

# unmount_below DIR: detaches every mount below DIR, the deepest first.
unmount_below() {
    local target
    { findmnt -rn -o TARGET | grep "^$1/" || true; } | sort -r | while read -r target; do
        umount -l "$target" || true
    done
}

# root_pids: the processes running inside the root.
root_pids() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid="${link#/proc/}"
        pid="${pid%/root}"
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && echo "$pid"
    done
    return 0
}
