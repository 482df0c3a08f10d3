#!/usr/bin/env bash
# Runs the LV2 build of Tonnerell3 in console jalv on a private JACK server
# (jackd's dummy backend, its own server name): for each setting, jalv with
# the controls set by symbol, and ecasound playing the test signal into
# jalv's inputs while it records jalv's outputs in the same process cycles;
# then a control changed while playing through jalv's command input. Each
# render is checked against the model of the effect; the delay of the round
# trip is measured (one JACK period is expected).
#
#   run_jalv.sh BUNDLE_DIR REAL_HOST_CHECK WORK_DIR
#
# Every process started is ended by its id, also on failure; the server's
# files in /dev/shm go with it.
source "$(dirname "$0")/driver_lib.sh"
source "$(dirname "$0")/realtime_lib.sh"
start_driver jalv "$@"
uri=urn:mossglider:tonnerell3
rate=48000
period=256
# The effect runs on silence until the signal arrives, which it does after
# the round trip's delay: aligned on the signal, searched around its rise.
settle=512
max_shift=64
tail=9600

server="tonnerell3-test-$$"
client=tonnerell3
# No client may start a server of its own.
export JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
note_jack_registry
trap 'stop_spawned; tidy_jack_shm' EXIT
trap 'exit 1' INT TERM

mkdir -p "$work/lv2"
cp -r "$plugin" "$work/lv2/"
export LV2_PATH="$work/lv2"

# jalv reads commands from a pipe this shell holds open: its standard input
# never ends, and `send` writes a command into it.
mkfifo "$work/jalv-commands"
exec {commands}<>"$work/jalv-commands"
send() { echo "$*" >&"$commands"; }

has_port() { timeout 10 jack_lsp | grep -qx "$1"; }

# Synchronous, with a long client timeout: on a loaded machine the server
# waits for jalv and ecasound rather than running a cycle without them.
spawn "$work/jackd.log" jackd --no-realtime --sync --timeout 10000 -n "$server" -d dummy -r "$rate" -p "$period"
wait_for 30 "the JACK server" timeout 10 jack_lsp || {
    show_log "$work/jackd.log"
    exit 1
}

# start_jalv NAME INPUT TREBLE BASS: jalv with these controls, once its
# ports are there; sets jalv_pid.
start_jalv() {
    jalv -x -n "$client" -c "input=$2" -c "treble=$3" -c "bass=$4" "$uri" <"$work/jalv-commands" \
        >"$work/$1-jalv.log" 2>&1 &
    jalv_pid=$!
    remember "$jalv_pid"
    wait_for 30 "jalv's ports" has_port "$client:out_r" || {
        show_log "$work/$1-jalv.log"
        return 1
    }
}

# play_and_record NAME SIGNAL SECONDS [COMMAND]: ecasound plays SIGNAL into
# jalv and records jalv's output, halved (ecasound clips at 1.0, the effect
# reaches 1.57; halving is exact), in $work/NAME-render.wav for SECONDS;
# COMMAND, when given, goes to jalv a second into the playing.
play_and_record() {
    local name="$1" signal="$2" seconds="$3" player
    spawn "$work/$name-ecasound.log" ecasound -q -z:nodb -G:jack,player,notransport -f:f32_le,2,"$rate" \
        -a:play -i "$signal" -o "jack,$client" -a:record -i "jack,$client" -ea:50 -o "$work/$name-render.wav" \
        -t:"$seconds"
    player=$pid
    if [ $# -gt 3 ]; then
        wait_for 30 "ecasound's ports" has_port player:out_2 || return 1
        sleep 1
        send "$4"
    fi
    wait_exit 120 "$player" "ecasound for $name" || {
        show_log "$work/$name-ecasound.log"
        return 1
    }
}

# check_delay NAME: the signal's delay through the server, as measured by the
# alignment, is a whole number of periods.
check_delay() {
    echo "$driver $1: the round trip delays the signal by $offset frames (period $period)"
    [ -n "$offset" ] && [ "$offset" -gt 0 ] && [ $((offset % period)) -eq 0 ] ||
        fail "$1: a delay of ${offset:-unknown} frames is not a whole number of periods"
}

"$check" signal "$rate" 48000 "$tail" "$work/signal.wav" || exit 1
while read -r name input treble bass; do
    start_jalv "$name" "$input" "$treble" "$bass" || continue
    if play_and_record "$name" "$work/signal.wav" 1.5; then
        compare_render "$work/signal.wav" "$name" "$input" "$treble" "$bass" --render-gain 0.5 && check_delay "$name"
    fi
    stop_pid "$jalv_pid"
    forget "$jalv_pid"
done <<'SETTINGS'
default 0.5 0.5 0.5
bright 0.3 0.8 0.1
warm 0.6 0.25 0.7
SETTINGS

# Live: Treble set through jalv's command input while a three-second signal
# plays.
"$check" signal "$rate" 144000 "$tail" "$work/live-signal.wav" || exit 1
if start_jalv live 0.6 0.25 0.7 && play_and_record live "$work/live-signal.wav" 3.5 "set treble 0.55"; then
    compare_render "$work/live-signal.wav" live 0.6 0.25 0.7 --render-gain 0.5 --change-to 0.6 0.55 0.7 &&
        check_delay live
fi
stop_spawned
exec {commands}>&-
left="$(find /dev/shm -maxdepth 1 -name "*$server*")"
[ -z "$left" ] || fail "the JACK server left files in /dev/shm: $left"

finish_driver
