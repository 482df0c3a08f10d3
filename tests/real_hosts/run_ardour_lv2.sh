#!/usr/bin/env bash
# Runs the LV2 build of Tonnerell3 inside Ardour, headless, on the dummy
# audio backend: checks what Ardour's plug-in list says of it, then for each
# setting builds a session through Ardour's Lua interface with the plug-in
# inserted by its URI, checks the control values Ardour saved by port
# symbol, renders the session in a fresh Ardour process and checks the render
# against the model of the effect.
#
#   run_ardour_lv2.sh BUNDLE_DIR REAL_HOST_CHECK WORK_DIR
#
# Everything Ardour writes stays in WORK_DIR; the bundle is copied there and
# LV2_PATH names that copy only. Each Ardour process gets a time limit.
source "$(dirname "$0")/driver_lib.sh"
start_driver "ardour lv2" "$@"
uri=urn:mossglider:tonnerell3
rate=48000
frames=48000
# Frames after the signal's start that may still carry the trace of the
# silence Ardour runs through the effect before it starts the export.
settle=512
# The export must hold signal frame 0 at its frame 0; Ardour 8 now and then
# exports an LV2 track 16 frames early (a host quirk), aligned before comparing.
max_shift=0
[ "$ardour_name" = ardour7 ] || max_shift=16

mkdir -p "$work/lv2" "$XDG_CONFIG_HOME/$ardour_name"
# With the core.lv2 vocabulary bundle next to it, as on any system with LV2
# hosts, so that Ardour can name the plug-in's class.
cp -r "$plugin" /usr/lib/lv2/core.lv2 "$work/lv2/"
export LV2_PATH="$work/lv2"

# --- What Ardour's plug-in list says of it.
if timeout 120 "$ardour_lua" "$here/ardour_plugin_info.lua" "$work/plugin-info" "$uri" >"$work/plugin-info.log" 2>&1; then
    listed="$(grep -P '\t' "$work/plugin-info.log")"
    # Ardour 7 names the class "Equaliser Plugin", Ardour 8 "EQ Plugin".
    class="$(cut -f3 <<<"$listed")"
    expected="$(printf 'Tonnerell3\tmossglider\t%s\t2\t2' "$class")"
    if [ "$listed" = "$expected" ] && { [ "$class" = "Equaliser Plugin" ] || [ "$class" = "EQ Plugin" ]; }; then
        echo "ardour lists $uri: Tonnerell3 by mossglider, $class, 2 in, 2 out"
    else
        fail "Ardour lists the plug-in as '${listed//$'\t'/, }'"
    fi
else
    fail "Ardour does not list the plug-in"
    show_log "$work/plugin-info.log"
fi

# saved_control SESSION_FILE SYMBOL: the value Ardour saved for the port.
saved_control() { sed -n 's:.*<Port symbol="'"$2"'" value="\([^"]*\)"/>.*:\1:p' "$1"; }

# check_saved NAME INPUT TREBLE BASS: the control values Ardour saved by
# port symbol.
check_saved() {
    local file="$work/$1/$1.ardour" saved
    saved="$(saved_control "$file" input) $(saved_control "$file" treble) $(saved_control "$file" bass)"
    "$check" check-values $saved "$2" "$3" "$4" || fail "$1: the control values saved by symbol"
}
ardour_render_settings check_saved LV2 "$uri"

finish_driver
