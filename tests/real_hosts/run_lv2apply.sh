#!/usr/bin/env bash
# Runs the LV2 build of Tonnerell3 in lv2apply (Debian's lilv-utils), which
# offers the plug-in no host feature and runs it one frame at a time: for
# each setting, the test signal through the plug-in by URI, with the controls
# given by symbol, checked against the model of the effect.
#
#   run_lv2apply.sh BUNDLE_DIR REAL_HOST_CHECK WORK_DIR
#
# The bundle is copied into WORK_DIR, and LV2_PATH names that copy only.
# TONNERELL3_LV2APPLY gives another command for lv2apply: another machine's
# lv2apply under qemu-user, for the ARM builds (whose WORK_DIR, for a 32-bit
# one, lies on tmpfs).
source "$(dirname "$0")/driver_lib.sh"
start_driver lv2apply "$@"
read -ra lv2apply <<<"${TONNERELL3_LV2APPLY:-lv2apply}"
uri=urn:mossglider:tonnerell3
rate=48000
frames=48000
# lv2apply runs nothing before the signal and delays nothing.
settle=0
max_shift=0

mkdir -p "$work/lv2"
cp -r "$plugin" "$work/lv2/"
export LV2_PATH="$work/lv2"

"$check" signal "$rate" "$frames" 0 "$work/signal.wav" || exit 1
while read -r name input treble bass; do
    if ! timeout 120 "${lv2apply[@]}" -i "$work/signal.wav" -o "$work/$name-render.wav" \
        -c input "$input" -c treble "$treble" -c bass "$bass" "$uri" >"$work/$name.log" 2>&1; then
        fail "$name: lv2apply"
        show_log "$work/$name.log"
        continue
    fi
    check_render "$name" "$input" "$treble" "$bass"
done <<'EOF_SETTINGS'
default 0.5 0.5 0.5
bright 0.3 0.8 0.1
warm 0.6 0.25 0.7
EOF_SETTINGS

finish_driver
