#!/usr/bin/env bash
# Runs the 32-bit Windows build of Tonnerell3 inside LMMS, which hosts it
# through Wine: renders a project that plays the test signal through the
# effect, at the effect's defaults, at settings given as parameter values in
# the project and at settings given as a chunk in the project, and checks
# each render against the model of the effect.
#
#   run_lmms.sh PLUGIN.dll REAL_HOST_CHECK WORK_DIR
#
# Everything LMMS and Wine write (configuration, the Wine prefix, projects,
# renders) stays in WORK_DIR. The Wine server is stopped on exit.
source "$(dirname "$0")/driver_lib.sh"
start_driver lmms "$@"
rate=44100
frames=44100
# LMMS leaves out the last 128 frames of a sample; the silent tail keeps them
# clear of the signal.
tail=4410
settle=512
# LMMS may start the effect's output a little early or late.
max_shift=4096

export XDG_RUNTIME_DIR="$HOME/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX="$work/wine" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko installer: nothing here needs them, and they would wait
# for an answer.
export WINEDLLOVERRIDES="mscoree,mshtml="

stop_wine() { [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null; true; }
trap stop_wine EXIT
trap "exit 130" INT TERM

# The new prefix must be complete before LMMS starts its Wine side, or that
# first start can hang: wait for the server that set it up to finish.
if ! timeout 300 sh -c 'wineboot -i && wineserver -w' >"$work/wineboot.log" 2>&1; then
    fail "creating the Wine prefix"
    show_log "$work/wineboot.log"
    exit 1
fi

cp "$plugin" "$work/Tonnerell332.dll"
"$check" signal "$rate" "$frames" "$tail" "$work/signal.wav" || exit 1
# A sample clip long enough for the whole file: 96 ticks per second at 120 bpm.
ticks=$(((frames + tail) * 96 / rate + 1))

# render NAME SETTINGS_ATTRIBUTES INPUT TREBLE BASS
render() {
    local name="$1" attributes="$2"
    sed -e "s|@PLUGIN@|$work/Tonnerell332.dll|g" -e "s|@SIGNAL@|$work/signal.wav|" -e "s|@TICKS@|$ticks|" \
        -e "s|@SETTINGS@|$attributes|" "$here/lmms_project.mmp.in" >"$work/$name.mmp"
    # LMMS needs a display even for an effect without an editor: without one
    # the Wine side hangs.
    if ! timeout 120 xvfb-run -a lmms --allowroot render "$work/$name.mmp" -a -x 1 -s "$rate" \
        -o "$work/$name-render.wav" >"$work/$name.log" 2>&1; then
        fail "$name: lmms render"
        show_log "$work/$name.log"
        return
    fi
    check_render "$name" "$3" "$4" "$5"
}

render default "" 0.5 0.5 0.5
render parameters 'numparams="3" param0="0:Input:0.45" param1="1:Treble:0.7" param2="2:Bass:0.3"' 0.45 0.7 0.3
"$check" write-chunk "$work/chunk.bin" 0.3 0.8 0.1 || exit 1
render chunk "chunk=\"$(base64 -w0 "$work/chunk.bin")\"" 0.3 0.8 0.1

finish_driver
