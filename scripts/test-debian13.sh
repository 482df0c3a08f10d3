#!/usr/bin/env bash
# Debian 13 (trixie: glibc 2.41, GCC 14) as its users have it, in a minimal
# root bootstrapped once and kept in build/debian-roots/trixie
# (scripts/root-lib.sh): the source built there with GCC 14 and warnings
# fatal, the unit suite run there through ctest (again with glibc's FMA code
# off), then the amd64 package built here on Debian 12 installed there with
# apt (its Depends must resolve there), and Debian 13's own hosts rendering
# through the installed plug-ins, checked against the model computed there:
# lv2apply (LV2), Ardour 8 (VST 2.4, LV2, VST3, the .vstpreset files it
# saves), Qtractor (CLAP, VST 2.4, LV2, VST3), jalv on a private JACK
# server, PipeWire with WirePlumber and the
# shipped filter-chain configuration. A host whose packages the root cannot
# install is skipped with a line. The package is removed again and every
# process started in the root ended by its id; the mounts are undone on exit.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/package-lib.sh"
source "$ROOT/scripts/root-lib.sh"
START=$SECONDS

need_packages "${BASE_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
log "Linux build (Debian 12), for its package"
configure_and_build "$ROOT/build/linux"
work="$ROOT/build/debian13"
rm -rf "$work"
mkdir -p "$work"
make_debian_package "$ROOT/build/linux" "$work"
deb="$(debian_package_name "$(project_version "$ROOT/build/linux")")"

need_root trixie || exit 1
enter_root || exit 1
failed=()
# part NAME COMMAND...: one part of the stage; a failure is counted, the
# stage goes on.
part() {
    local name="$1"
    shift
    log "Debian 13: $name"
    "$@" || failed+=("$name")
}

root_packages "${BASE_PACKAGES[@]}" librsvg2-bin || exit 1
build=/build/linux
log "Debian 13: $(in_root g++ --version | head -n 1), warnings fatal"
in_root cmake -S /src -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTONNERELL3_WERROR=ON -DTONNERELL3_BENCH=OFF \
    >/dev/null || exit 1
in_root cmake --build "$build" -j "$JOBS" >"$work/build.log" 2>&1 || {
    grep -E -A5 'error|warning' "$work/build.log" | head -n 60 >&2
    log "Debian 13 FAILED: the build with GCC 14"
    exit 1
}
# unit_suite NAME [VARIABLE=VALUE...]: the ctest suite of the Debian 13
# build, its output in $work/NAME.log (shown when it fails).
unit_suite() {
    local name="$1"
    shift
    if in_root env "$@" ctest --test-dir "$build" --output-on-failure -j "$JOBS" \
        >"$work/$name.log" 2>&1; then
        grep -E 'tests passed' "$work/$name.log"
    else
        grep -vE '^ *([0-9]+/[0-9]+ Test|Start) ' "$work/$name.log" | tail -n 60 >&2
        return 1
    fi
}
part "unit suite" unit_suite unit
part "unit suite with glibc's FMA code off" unit_suite unit-nofma GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA
check="$build/tests/real_hosts/real_host_check"
drivers=/src/tests/real_hosts
stage=/tmp/tonnerell3-debian13

# The package of Debian 12, installed with apt; removed again before the
# mounts go.
remove_package() {
    in_root dpkg-query -W -f='${Status}' tonnerell3 2>/dev/null | grep -q "install ok installed" &&
        in_root apt-get purge -y -qq tonnerell3 >/dev/null
    leave_root
}
trap remove_package EXIT
rm -rf "${root:?}$stage"
mkdir -p "$root$stage"
cp "$work/$deb" "$root$stage/"
install_package() {
    in_root apt-get install -y -qq "$stage/$deb" >"$work/install.log" 2>&1 || {
        tail -n 20 "$work/install.log" >&2
        return 1
    }
    in_root tonnerell3-render --list --plugin /usr/lib/vst/Tonnerell3.so | grep -q "Effect name: *Tonnerell3"
}
log "Debian 13: apt-get install ./$deb (built on Debian 12)"
install_package || {
    log "Debian 13 FAILED: the package of Debian 12 does not install or run"
    exit 1
}

# host NAME PACKAGE... -- DRIVER ARGUMENTS...: a driver in the root, once
# the host's packages are installed there; skipped with a line when they
# cannot be.
host() {
    local name="$1" packages=()
    shift
    while [ "$1" != -- ]; do
        packages+=("$1")
        shift
    done
    shift
    if ! root_packages "${packages[@]}" >"$work/packages-$name.log" 2>&1; then
        log "SKIPPED $name: Debian 13 cannot install ${packages[*]} here"
        tail -n 3 "$work/packages-$name.log" >&2
        return 0
    fi
    local driver="$1"
    shift
    part "$name $(in_root dpkg-query -W -f='${Version}' "${packages[0]}")" in_root bash "$drivers/$driver" "$@"
}
lv2=/usr/lib/lv2/Tonnerell3.lv2 vst3=/usr/lib/vst3/Tonnerell3.vst3
host lv2apply lilv-utils -- run_lv2apply.sh "$lv2" "$check" "$stage/lv2apply"
host "Ardour VST 2.4" ardour -- run_ardour.sh /usr/lib/vst/Tonnerell3.so "$check" "$stage/ardour"
host "Ardour LV2" ardour -- run_ardour_lv2.sh "$lv2" "$check" "$stage/ardour-lv2"
host "Ardour VST3" ardour -- run_ardour_vst3.sh "$vst3" "$check" "$stage/ardour-vst3"
host "Ardour VST3 presets" ardour -- run_ardour_vst3_preset.sh "$vst3" "$check" "$stage/ardour-vst3-presets" \
    /usr/bin/tonnerell3-render /usr/lib/vst/Tonnerell3.so
host Qtractor qtractor jackd2 jack-example-tools ecasound -- run_qtractor.sh /usr/lib/clap/Tonnerell3.clap \
    /usr/lib/vst/Tonnerell3.so "$lv2" "$vst3" "$check" "$stage/qtractor"
host "jalv on JACK" jalv jackd2 jack-example-tools ecasound -- run_jalv.sh "$lv2" "$check" "$stage/jalv"
host "PipeWire and WirePlumber" pipewire pipewire-bin wireplumber dbus -- run_pipewire.sh "$lv2" "$check" \
    "$stage/pipewire" /src/examples/pipewire/tonnerell3-sink.conf /usr/bin/tonnerell3-render

# Ardour depends on ardour-lv2-plugins; dpkg keeps its EQ out of the root.
if [ -n "$(find "$root/usr" -name 'a-eq.lv2*' -print -quit)" ]; then
    log "Debian 13: a-eq.lv2 was installed in the root"
    failed+=("a-eq.lv2 kept out")
fi

log "debian13 stage: $((SECONDS - START)) s"
if [ ${#failed[@]} -gt 0 ]; then
    log "Debian 13 FAILED: ${failed[*]}"
    exit 1
fi
log "debian13 stage passed"
