#!/usr/bin/env bash
# Runs the Linux build of Tonnerell3 inside Ardour, headless, on the dummy
# audio backend: checks what Ardour's plug-in scanner reports, then for each
# setting builds a session through Ardour's Lua interface, checks the
# effect's chunk in the saved session file, renders the session in a fresh
# Ardour process and checks the render against the model of the effect.
#
#   run_ardour.sh PLUGIN.so REAL_HOST_CHECK WORK_DIR
#
# Everything Ardour writes (configuration, caches, sessions) stays in WORK_DIR;
# each Ardour process gets a time limit, so a hang fails instead of waiting.
source "$(dirname "$0")/driver_lib.sh"
start_driver ardour "$@"
rate=48000
frames=48000
# Frames after the signal's start that may still carry the trace of the
# silence Ardour runs through the effect before it starts the export.
settle=512
# The export must hold signal frame 0 at its frame 0.
max_shift=0

mkdir -p "$work/plugins"

# Headless Ardour only takes plug-ins from its scan cache, and only while the
# cache file is newer than the plug-in file (compared in whole seconds).
cp "$plugin" "$work/plugins/Tonnerell3.so"
touch -d '-1 minute' "$work/plugins/Tonnerell3.so"
ardour_plugin_path plugin-path-lxvst "$work/plugins"

# --- The scanner's report.
ardour_scan ardour-vst-scanner "$work/plugins/Tonnerell3.so"
info="$(cat "$XDG_CACHE_HOME/$ardour_name"/vst/*.v2i 2>/dev/null | grep '<VST2Info ')"
for expected in 'name="Tonnerell3"' 'creator="mossglider"' 'category="Effect"' 'n_inputs="2"' 'n_outputs="2"' \
    'is_instrument="0"' 'can_process_replace="1"' 'has_editor="0"'; do
    grep -qF " $expected" <<<"$info" || fail "the scanner does not report $expected: ${info:-no cache entry}"
done
[ "$failures" -eq 0 ] && echo "ardour scanner: Tonnerell3 by mossglider, Effect, 2 in, 2 out, no editor"

# --- Renders at three settings: Input Treble Bass.
# check_saved NAME INPUT TREBLE BASS: the effect's chunk in the session file.
check_saved() {
    sed -n 's:.*<chunk[^>]*>\([^<]*\)</chunk>.*:\1:p' "$work/$1/$1.ardour" | base64 -d >"$work/$1.chunk"
    "$check" check-chunk "$work/$1.chunk" "$2" "$3" "$4" || fail "$1: the saved chunk"
}
ardour_render_settings check_saved

finish_driver
