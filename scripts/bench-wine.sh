#!/usr/bin/env bash
# Informational per-frame cost of the two Windows DLLs under Wine: cross-builds
# Tonnerell364.dll and Tonnerell332.dll with the plain timing program
# tonnerell3_frame_timing.exe into build/win64 and build/win32 (the trees
# scripts/build.sh makes), and runs each under Wine (wine64, then 32-bit Wine)
# in a throw-away prefix. The floor it prints is Wine's C runtime sin and asin
# on the same values. Not part of the tests; takes about a minute. On a
# shared machine, pin it to one core: taskset -c 14 scripts/bench-wine.sh
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/wine-lib.sh"

need_i386
need_packages "${BASE_PACKAGES[@]}" "${MINGW_PACKAGES[@]}" "${WINE_PACKAGES[@]}"

configure_windows x86_64 "$ROOT/build/win64"
configure_windows i686 "$ROOT/build/win32"

start_wine "$ROOT/build/bench-wine-prefix" "$ROOT/build/bench-wine-boot.log"

log "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
"$WINE64" "$ROOT/build/win64/bench/tonnerell3_frame_timing.exe" \
    "$(windows_path "$(vst2_library "$ROOT/build/win64")")"
"$WINE32" "$ROOT/build/win32/bench/tonnerell3_frame_timing.exe" \
    "$(windows_path "$(vst2_library "$ROOT/build/win32")")"
