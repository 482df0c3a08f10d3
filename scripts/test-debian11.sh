#!/usr/bin/env bash
# The release modules on a Debian 11 system (bullseye: glibc 2.31, GCC 10's
# libstdc++, the runtimes of Ubuntu 20.04 and the systems of its time), in a
# minimal root bootstrapped once and kept in build/debian-roots/bullseye
# (scripts/root-lib.sh): every Linux x86-64 module built here on Debian 12
# loads there and renders at three settings within the dither of the model
# computed there. lv2apply (Debian 11's lilv-utils) runs the LV2 bundle; the
# VST 2.4, VST3 and CLAP modules run in tests/real_hosts/plain_host.cpp,
# built there with Debian 11's compiler, as is the model's check (Debian
# 11's CMake is too old for the project, so both are compiled by hand).
# Every process started in the root is ended by its id; the mounts are
# undone on exit.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/root-lib.sh"
START=$SECONDS

need_packages "${BASE_PACKAGES[@]}"
log "Linux build (Debian 12)"
configure_and_build "$ROOT/build/linux"
need_root bullseye || exit 1
enter_root || exit 1
root_packages g++ pkg-config libsndfile1-dev lilv-utils || exit 1

# The CLAP headers of this machine's dpf-source (Debian 11 has none).
mkdir -p "$root/opt/tonnerell3-clap"
rm -rf "$root/opt/tonnerell3-clap/clap"
cp -r /usr/share/dpf/distrho/src/clap "$root/opt/tonnerell3-clap/"
log "Debian 11: the check and plain_host with $(in_root g++ --version | head -n 1)"
build=/build/debian11
mkdir -p "$root$build"
flags=(-std=c++20 -O2 -ffp-contract=off -fno-fast-math -Wall -Wextra -Werror -I/src/tests/model -I/src/host
    -I/src/host/audio -I/src/hostkit -I/src/hostkit/vst2 -I/src/hostkit/vst3 -I/src/hostkit/clap -I/src/vst -I/src/vst3
    -I/opt/tonnerell3-clap)
files=(/src/host/audio/sound_file.cpp /src/host/audio/wav_data_extent.cpp /src/host/files/pipe_input.cpp /src/tests/real_hosts/stereo_wav.cpp)
in_root g++ "${flags[@]}" /src/tests/real_hosts/{real_host_check,model_match,test_signal}.cpp "${files[@]}" -lsndfile \
    -o "$build/real_host_check" || exit 1
hostkit=("$ROOT"/hostkit/*.cpp "$ROOT"/hostkit/{vst2,vst3,clap}/*.cpp "$ROOT"/vst3/*.cpp)
in_root g++ "${flags[@]}" /src/tests/real_hosts/plain_host.cpp "${hostkit[@]/#"$ROOT"//src}" "${files[@]}" -lsndfile -ldl \
    -o "$build/plain_host" || exit 1

failed=()
check="$build/real_host_check"
work=/tmp/tonnerell3-debian11
rm -rf "${root:?}$work"
mkdir -p "$root$work"
in_root "$check" signal 48000 48000 0 "$work/signal.wav" || exit 1
plain_run() {
    local format="$1" module="$2" name input treble bass status=0
    while read -r name input treble bass; do
        if ! in_root "$build/plain_host" "$format" "$module" "$work/signal.wav" "$work/$format-$name.wav" \
            "$input" "$treble" "$bass" ||
            ! in_root "$check" compare "$work/signal.wav" "$work/$format-$name.wav" "$input" "$treble" "$bass" \
                --settle 0 --max-shift 0 --label "debian11 $format $name"; then
            status=1
        fi
    done <<'SETTINGS'
default 0.5 0.5 0.5
bright 0.3 0.8 0.1
warm 0.6 0.25 0.7
SETTINGS
    return "$status"
}
# inside PATH: a file of this checkout as the root sees it, under /src.
inside() { echo "/src${1#"$ROOT"}"; }
log "Debian 11: Tonnerell3.so (VST 2.4) in plain_host"
plain_run vst2 "$(inside "$(vst2_library "$ROOT/build/linux")")" || failed+=("VST 2.4")
log "Debian 11: Tonnerell3.vst3 in plain_host"
plain_run vst3 "$(inside "$(vst3_module "$ROOT/build/linux")")" || failed+=(VST3)
log "Debian 11: Tonnerell3.clap in plain_host"
plain_run clap "$(inside "$(build_artefact "$ROOT/build/linux" clap)")" || failed+=(CLAP)
log "Debian 11: Tonnerell3.lv2 in lv2apply $(in_root dpkg-query -W -f='${Version}' lilv-utils)"
in_root bash /src/tests/real_hosts/run_lv2apply.sh "$(inside "$(lv2_bundle "$ROOT/build/linux")")" "$check" \
    "$work/lv2apply" || failed+=(LV2)

log "debian11 stage: $((SECONDS - START)) s"
if [ ${#failed[@]} -gt 0 ]; then
    log "Debian 11 FAILED: ${failed[*]}"
    exit 1
fi
log "debian11 stage passed"
