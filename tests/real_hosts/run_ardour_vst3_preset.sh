#!/usr/bin/env bash
# Reads presets Ardour writes: for two settings, Ardour (headless, on the
# dummy backend) saves a .vstpreset of the Linux VST3 bundle of Tonnerell3
# through a plug-in insert's save_preset; tonnerell3-render loads each file
# into the VST3 bundle and into the VST 2.4 library (the builds share their
# state) and the state it then holds is checked against the settings.
#
#   run_ardour_vst3_preset.sh BUNDLE_DIR REAL_HOST_CHECK WORK_DIR RENDER_TOOL VST2_LIBRARY
#
# Everything Ardour writes (configuration, caches, sessions, presets) stays
# in WORK_DIR; each Ardour process gets a time limit.
source "$(dirname "$0")/driver_lib.sh"
start_driver "ardour vst3 presets" "$1" "$2" "$3"
tool="$4" vst2="$5"

ardour_vst3_bundle "$plugin"

# loads_into NAME FILE PLUGIN INPUT TREBLE BASS: the state PLUGIN holds
# after tonnerell3-render loaded FILE.
loads_into() {
    local name="$1" file="$2" into="$3"
    shift 3
    if ! "$tool" --plugin "$into" --load-preset "$file" --save-chunk "$work/$name.chunk" 2>"$work/$name-load.log"; then
        fail "$name: tonnerell3-render cannot load $file into $into"
        show_log "$work/$name-load.log"
    elif "$check" check-chunk "$work/$name.chunk" "$@"; then
        echo "$driver: $(basename "$file") written by Ardour loads into $(basename "$into"): Input $1 Treble $2 Bass $3"
    else
        fail "$name: $file loaded into $into"
    fi
}

while read -r name input treble bass; do
    if ! file="$(timeout 120 "$ardour_lua" "$here/ardour_save_preset.lua" "$work/$name" "$name" "$input" "$treble" \
        "$bass" 2>"$work/$name-ardour.log" | tail -n 1)" || [ ! -f "$file" ]; then
        fail "$name: Ardour did not save the preset"
        show_log "$work/$name-ardour.log"
        continue
    fi
    loads_into "$name-vst3" "$file" "$bundle" "$input" "$treble" "$bass"
    loads_into "$name-vst2" "$file" "$vst2" "$input" "$treble" "$bass"
done <<'SETTINGS'
bright 0.3 0.8 0.1
warm 0.6 0.25 0.7
SETTINGS

finish_driver
