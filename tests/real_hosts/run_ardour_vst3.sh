#!/usr/bin/env bash
# Runs the Linux VST3 bundle of Tonnerell3 inside Ardour, headless, on the
# dummy audio backend: scans it with Ardour's VST3 scanner and checks what
# the scanner cached, then for each setting builds a session through
# Ardour's Lua interface, checks the component state in the saved session
# file, renders the session in a fresh Ardour process and checks the render
# against the model of the effect.
#
#   run_ardour_vst3.sh BUNDLE_DIR REAL_HOST_CHECK WORK_DIR
#
# Everything Ardour writes (configuration, caches, sessions) stays in WORK_DIR;
# each Ardour process gets a time limit, so a hang fails instead of waiting.
source "$(dirname "$0")/driver_lib.sh"
start_driver "ardour vst3" "$@"
rate=48000
frames=48000
# Frames after the signal's start that may still carry the trace of the
# silence Ardour runs through the effect before it starts the export.
settle=512
# The export must hold signal frame 0 at its frame 0.
max_shift=0
# The class identifier as hosts write it (documented in the README).
class_id=B9871FFE4BFF4B8CA19B5AF299C8D62D

ardour_vst3_bundle "$plugin"
cache="$(grep -lF "bundle=\"$bundle\"" "$XDG_CACHE_HOME/$ardour_name"/vst/*.v3i 2>/dev/null | head -n 1)"
if [ -z "$cache" ]; then
    fail "the scanner wrote no cache for $bundle"
    show_log "$work/scan.log"
else
    info="$(grep '<VST3Info ' "$cache")"
    for expected in "uid=\"$class_id\"" 'name="Tonnerell3"' 'vendor="mossglider"' 'category="Fx|EQ"' 'n_inputs="2"' \
        'n_outputs="2"' 'n_aux_inputs="0"' 'n_midi_inputs="0"'; do
        grep -qF " $expected" <<<"$info" || fail "the scanner does not report $expected: ${info:-no VST3Info}"
    done
    [ $(($(stat -c %Y "$cache") - $(stat -c %Y "$module"))) -ge 1 ] || fail "the scan cache is not newer than the module"
    [ "$failures" -eq 0 ] && echo "ardour vst3 scanner: Tonnerell3 by mossglider, Fx|EQ, 2 in, 2 out, class $class_id"
fi

# component_state SESSION_FILE OUT: the component state inside the <chunk>
# Ardour saves for a VST3 plug-in (its preset-file layout: "VST3", version,
# the class identifier in 32 characters, the offset of a list of (id,
# offset, size) entries); fails unless it is this class's.
component_state() {
    local blob="$work/state.blob" list count i id offset size
    sed -n 's:.*<chunk[^>]*>\([^<]*\)</chunk>.*:\1:p' "$1" | base64 -d >"$blob" || return 1
    [ "$(head -c 4 "$blob")" = VST3 ] && [ "$(dd if="$blob" bs=1 skip=8 count=32 2>/dev/null)" = "$class_id" ] ||
        return 1
    list=$(od -An -t u8 -j 40 -N 8 "$blob" | tr -d ' ')
    [ "$(dd if="$blob" bs=1 skip="$list" count=4 2>/dev/null)" = List ] || return 1
    count=$(od -An -t u4 -j $((list + 4)) -N 4 "$blob" | tr -d ' ')
    for ((i = 0; i < count; ++i)); do
        id=$(dd if="$blob" bs=1 skip=$((list + 8 + 20 * i)) count=4 2>/dev/null)
        offset=$(od -An -t u8 -j $((list + 12 + 20 * i)) -N 8 "$blob" | tr -d ' ')
        size=$(od -An -t u8 -j $((list + 20 + 20 * i)) -N 8 "$blob" | tr -d ' ')
        if [ "$id" = Comp ]; then
            dd if="$blob" of="$2" bs=1 skip="$offset" count="$size" 2>/dev/null
            return 0
        fi
    done
    return 1
}

# --- Renders at three settings: Input Treble Bass.
# check_saved NAME INPUT TREBLE BASS: the component state in the session file.
check_saved() {
    if component_state "$work/$1/$1.ardour" "$work/$1.state"; then
        "$check" check-chunk "$work/$1.state" "$2" "$3" "$4" || fail "$1: the saved component state"
    else
        fail "$1: the session file holds no component state of class $class_id"
    fi
}
ardour_render_settings check_saved VST3 Tonnerell3

finish_driver
