#!/usr/bin/env bash
# Runs the LV2 build of Tonnerell3 in PipeWire's filter-chain the way the
# shipped configuration puts it on a desktop's sound, on a private headless
# daemon: the configuration, with its control values edited, as a drop-in
# file of the daemon; WirePlumber linking the "Tonnerell3" sink to the only
# output device, a null sink, and making it the default sink (wpctl);
# pw-play playing the test signal to the default sink and pw-record
# recording the null sink's monitor. Each render is checked against the
# model of the effect (and its samples bit-identical to tonnerell3-render's
# output through the same bundle are counted), at the shipped settings, at
# two others written into the file and across a control changed with pw-cli
# while playing.
#
#   run_pipewire.sh BUNDLE_DIR REAL_HOST_CHECK WORK_DIR SINK_CONF RENDER_TOOL
#
# Everything the servers write stays in WORK_DIR; every process started is
# ended by its id and the runtime folder removed, also on failure.
source "$(dirname "$0")/driver_lib.sh"
source "$(dirname "$0")/realtime_lib.sh"
start_driver pipewire "$1" "$2" "$3"
sink_conf="$4" render_tool="$5"
rate=48000
# A long quantum leaves a loaded machine time to finish each cycle.
quantum=1024
# The stream into the sink may lose its first quantum, and pw-play drops
# its last part-filled one: the signals start and end with silence.
lead=4800
tail=9600
# The filter runs on silence before the signal: its traces fade within 512
# frames. The signal starts after a silence of any length, searched around
# where the render rises.
settle=$((lead + 512))
max_shift=64

server="tonnerell3-test-$$"
device=test-output
export XDG_RUNTIME_DIR="$work/run" PIPEWIRE_RUNTIME_DIR="$work/run" PIPEWIRE_REMOTE="$server"
export XDG_STATE_HOME="$HOME/.local/state"
unset PIPEWIRE_CONFIG_DIR PIPEWIRE_CONFIG_NAME PIPEWIRE_NODE
trap 'stop_spawned; rm -rf "$XDG_RUNTIME_DIR"' EXIT
trap 'exit 1' INT TERM
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/lv2"
cp -r "$plugin" "$work/lv2/"
export LV2_PATH="$work/lv2"

config="$XDG_CONFIG_HOME/pipewire"
mkdir -p "$config/$server.conf.d"
sed -e "s/@NAME@/$server/g" -e "s/@RATE@/$rate/g" -e "s/@QUANTUM@/$quantum/g" -e "s/@SINK@/$device/g" \
    "$here/pipewire_daemon.conf.in" >"$config/$server.conf"
for part in main bluetooth; do
    mkdir -p "$XDG_CONFIG_HOME/wireplumber/$part.lua.d"
    cp "$here/wireplumber_no_devices.lua" "$XDG_CONFIG_HOME/wireplumber/$part.lua.d/51-no-devices.lua"
done

# install_sink_conf INPUT TREBLE BASS: the shipped configuration with these
# control values, as a drop-in of the daemon (a user edits the same lines).
install_sink_conf() {
    local file="$config/$server.conf.d/tonnerell3-sink.conf"
    sed -e "s/^\( *\"input\" = \)[0-9.]*$/\1$1/" -e "s/^\( *\"treble\" = \)[0-9.]*$/\1$2/" \
        -e "s/^\( *\"bass\" = \)[0-9.]*$/\1$3/" "$sink_conf" >"$file"
    if ! grep -qx " *\"input\" = $1" "$file" || ! grep -qx " *\"treble\" = $2" "$file" ||
        ! grep -qx " *\"bass\" = $3" "$file"; then
        fail "the control lines of $(basename "$sink_conf") are not where this driver edits them"
        return 1
    fi
}

# default_sink_is NODE: WirePlumber has made NODE the default sink.
default_sink_is() { timeout 10 pw-metadata | grep -qF "key:'default.audio.sink' value:'{\"name\":\"$1\"}'"; }

# linked PORT: PORT has a link.
linked() { timeout 10 pw-link -l | grep -A1 -x "$1" | grep -q '|[-<][->]'; }

# start_server INPUT TREBLE BASS: the daemon with the sink configuration at
# these settings and WirePlumber, once the Tonnerell3 sink is linked to the
# output device and the default sink.
start_server() {
    install_sink_conf "$@" || return 1
    spawn "$work/pipewire.log" pipewire -c "$server.conf"
    wait_for 30 "the PipeWire daemon's socket" test -S "$XDG_RUNTIME_DIR/$server" || return 1
    rm -f "$work/wireplumber.pid"
    # WirePlumber runs headless only with a session bus of its own; the
    # shell becomes WirePlumber, so its id is WirePlumber's.
    spawn "$work/wireplumber.log" dbus-run-session -- sh -c 'echo $$ >"$0"; exec wireplumber' "$work/wireplumber.pid"
    wait_for 30 "WirePlumber to start" test -s "$work/wireplumber.pid" || return 1
    remember "$(cat "$work/wireplumber.pid")"
    wait_for 60 "the Tonnerell3 sink's link to the output device" linked tonnerell3_output:output_FR || {
        show_log "$work/pipewire.log"
        show_log "$work/wireplumber.log"
        return 1
    }
    # The user picks Tonnerell3 as the output; its own output stays on the
    # device.
    timeout 10 wpctl set-default "$(timeout 10 pw-cli info tonnerell3_sink | sed -n 's/^\tid: \([0-9]*\)$/\1/p')" ||
        fail "wpctl set-default, the Tonnerell3 sink"
    wait_for 30 "WirePlumber to make Tonnerell3 the default sink" default_sink_is tonnerell3_sink || return 1
    timeout 10 pw-link -l | grep -A1 -x tonnerell3_output:output_FL | grep -q "|-> $device:playback_FL" ||
        fail "the Tonnerell3 sink does not play into the device $device"
}

# play_and_record NAME SIGNAL [LIVE_CHANGE...]: plays SIGNAL to the default
# sink and records the output device's monitor in $work/NAME-render.wav;
# LIVE_CHANGE, when given, runs a second into the playing.
play_and_record() {
    local name="$1" signal="$2" recorder player
    shift 2
    spawn "$work/$name-record.log" pw-record --target "$device" -P '{ stream.capture.sink = true }' \
        --format f32 --rate "$rate" --channels 2 "$work/$name-render.wav"
    recorder=$pid
    wait_for 30 "the recorder's link to $device's monitor" linked "$device:monitor_FR" || return 1
    spawn "$work/$name-play.log" pw-play "$signal"
    player=$pid
    if [ $# -gt 0 ]; then
        wait_for 30 "the player's link to the Tonnerell3 sink" linked tonnerell3_sink:playback_FR || return 1
        sleep 1
        "$@" >"$work/$name-change.log" || fail "$name: $*"
    fi
    wait_exit 120 "$player" "pw-play of $name" || return 1
    stop_pid "$recorder" INT
    forget "$recorder"
}

# control_value NAME: the value the Tonnerell3 sink reports for control NAME.
control_value() {
    timeout 10 pw-cli enum-params tonnerell3_sink Props | grep -A1 "String \"$1\"" |
        sed -n 's/^ *Float \([0-9.]*\)$/\1/p'
}

# file_setting NAME INPUT TREBLE BASS: the server started with these values
# in the file, as a user does after editing it, and the signal played
# through it; the render checked against the model and compared bit for bit
# with tonnerell3-render's. Leaves the server running.
file_setting() {
    local name="$1"
    shift
    "$render_tool" -q --plugin "$work/lv2/Tonnerell3.lv2" --input "$1" --treble "$2" --bass "$3" \
        "$work/signal.wav" "$work/$name-render-tool.wav" || fail "$name: tonnerell3-render"
    start_server "$@" && play_and_record "$name" "$work/signal.wav" &&
        compare_render "$work/signal.wav" "$name" "$@" --same-bits "$work/$name-render-tool.wav"
}

# live_change: in the server running at "warm", Treble set with pw-cli while
# a three-second signal plays. The change of one control reaches the filter
# at the start of one processing call.
live_change() {
    "$check" signal "$rate" 144000 "$tail" "$work/live-signal.wav" --lead "$lead" || return 1
    play_and_record live "$work/live-signal.wav" \
        timeout 10 pw-cli set-param tonnerell3_sink Props '{ params = [ "tone:treble" 0.55 ] }' || return 1
    compare_render "$work/live-signal.wav" live 0.6 0.25 0.7 --change-to 0.6 0.55 0.7
    local value
    value="$(control_value tone:treble)"
    [ "$value" = 0.550000 ] || fail "after pw-cli set-param the sink reports tone:treble ${value:-nothing}, not 0.55"
}

# The shipped file holds the neutral values its comment promises, so the
# default run below plays it exactly as shipped (the edits change nothing),
# and the sink started from it reports them.
for control in input treble bass; do
    grep -qx " *\"$control\" = 0.5" "$sink_conf" ||
        fail "$(basename "$sink_conf") does not ship $control at 0.5, the neutral value its comment promises"
done
"$check" signal "$rate" 48000 "$tail" "$work/signal.wav" --lead "$lead" || exit 1
if file_setting default 0.5 0.5 0.5; then
    for control in input treble bass; do
        value="$(control_value "tone:$control")"
        [ "$value" = 0.500000 ] || fail "the sink started from the shipped file reports tone:$control ${value:-nothing}, not 0.5"
    done
fi
stop_spawned
file_setting bright 0.3 0.8 0.1
stop_spawned
file_setting warm 0.6 0.25 0.7 && live_change
stop_spawned
[ ! -e "$XDG_RUNTIME_DIR/$server" ] || fail "the daemon left its socket behind"

finish_driver
