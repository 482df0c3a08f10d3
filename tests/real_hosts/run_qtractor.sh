#!/usr/bin/env bash
# Runs Tonnerell3 in Qtractor, a third-party host of CLAP, VST 2.4, VST3 and
# LV2 plug-ins, headless on a private JACK server (its dummy backend, its
# own server name): for each format Qtractor hosts and two settings, a
# session written with the plug-in's state at that setting (CLAP state, VST
# 2.4 chunk, VST3 component state; LV2 control values), opened by Qtractor, which saves it again
# (SIGUSR1) and plays it while ecasound records its master bus; the render
# is checked against the model. The session Qtractor saved is then opened
# once more, with its parameter values taken out for CLAP, VST 2.4 and VST3 so
# that the saved state alone carries the setting, and its render checked
# again. VST3 is skipped with a line where Qtractor was built without VST3
# hosting (Debian 12's 0.9.31); Debian 13's 1.5.4 hosts it.
#
#   run_qtractor.sh CLAP_MODULE VST2_LIBRARY LV2_BUNDLE VST3_BUNDLE REAL_HOST_CHECK WORK_DIR
#
# Qtractor needs the ALSA sequencer before it starts its engine; a headless
# machine has none, so a stand-in (qtractor_no_sequencer.c, compiled here)
# is preloaded. Every process started is ended by its id, also on failure.
source "$(dirname "$0")/driver_lib.sh"
source "$(dirname "$0")/realtime_lib.sh"
# Qtractor takes relative file names in a session as relative to the session.
clap="$(realpath "$1")" vst2="$(realpath "$2")" lv2_bundle="$(realpath "$3")" vst3="$4"
start_driver qtractor "$clap" "$5" "$6"
uri=urn:mossglider:tonnerell3
rate=48000
period=1024
# The clip starts on the session's first frame (Qtractor ramps no clip that
# does), with a silence before the signal and one after it (Qtractor fades
# the last period of a clip out).
lead=24000
frames=12000
tail=24000
# The effect runs on silence before the signal: its traces fade within 512
# frames. Qtractor plays ahead of the transport by its latency: the render
# is aligned on the signal.
settle=$((lead + 512))
max_shift=64

server="tonnerell3-qtractor-$$"
export JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run"
note_jack_registry
trap 'stop_spawned; tidy_jack_shm' EXIT
trap 'exit 1' INT TERM
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/lv2" "$XDG_CONFIG_HOME/rncbc.org"
# With the core.lv2 vocabulary bundle next to it, as on any system with LV2
# hosts: without it Qtractor inserts the plug-in but never runs it.
cp -r "$lv2_bundle" /usr/lib/lv2/core.lv2 "$work/lv2/"
export LV2_PATH="$work/lv2"
log="$work/messages.log"
cat >"$XDG_CONFIG_HOME/rncbc.org/Qtractor.conf" <<CONF
[Options]
Display\\StdoutCapture=false
Logging\\MessagesLog=true
Logging\\MessagesLogPath=$log
Transport\\TransportMode=3

[AutoSave]
Enabled=false
CONF

if ! gcc -shared -fPIC -O2 -o "$work/no_sequencer.so" "$here/qtractor_no_sequencer.c" 2>"$work/gcc.log"; then
    fail "cannot build the sequencer stand-in"
    show_log "$work/gcc.log"
    exit 1
fi

has_port() { timeout 10 jack_lsp | grep -qx "$1"; }
spawn "$work/jackd.log" jackd --no-realtime --sync --timeout 10000 -n "$server" -d dummy -r "$rate" -p "$period"
wait_for 30 "the JACK server" timeout 10 jack_lsp || {
    show_log "$work/jackd.log"
    exit 1
}
"$check" signal "$rate" "$frames" "$tail" "$work/signal.wav" --lead "$lead" || exit 1
length=$((lead + frames + tail))

# qt_compressed FILE: FILE as Qt's qCompress writes it, in base64: its
# length (4 bytes, big-endian), then a zlib stream holding it in one stored
# block (header, block, Adler-32).
qt_compressed() {
    local bytes byte a=1 b=0 n
    read -ra bytes < <(od -An -v -t u1 "$1" | tr '\n' ' ')
    n=${#bytes[@]}
    for byte in "${bytes[@]}"; do
        a=$(((a + byte) % 65521))
        b=$(((b + a) % 65521))
    done
    {
        printf '%08x7801' "$n"
        printf '01%02x%02x%02x%02x' $((n & 255)) $((n >> 8)) $((~n & 255)) $(((~n >> 8) & 255))
        od -An -v -t x1 "$1" | tr -d ' \n'
        printf '%04x%04x' "$b" "$a"
    } | sed 's/../\\x&/g' | xargs -0 printf '%b' | base64 -w0
}

# write_session FILE TYPE FILENAME INPUT TREBLE BASS: a session playing the
# signal through one plug-in: CLAP, VST2 and VST3 by their state (the
# 12-byte chunk they share, written by real_host_check), LV2 by its control
# values (port indices 0 to 2).
write_session() {
    local file="$1" type="$2" filename="$3" key="" configs="" params=""
    shift 3
    case "$type" in
    CLAP | VST3) key=state ;;
    VST2) key=chunk ;;
    esac
    if [ -n "$key" ]; then
        "$check" write-chunk "$file.state" "$@" || return 1
        configs="<configs><config key=\"$key\">$(qt_compressed "$file.state")</config></configs>"
    else
        params="<params><param index=\"0\">$1</param><param index=\"1\">$2</param><param index=\"2\">$3</param></params>"
    fi
    cat >"$file" <<SESSION
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qtractorSession>
<session version="0.9.31" name="$(basename "$file" .qtr)">
 <properties><directory>$(dirname "$file")</directory><sample-rate>$rate</sample-rate></properties>
 <devices><audio-engine>
  <audio-control><transport-mode>duplex</transport-mode></audio-control>
  <audio-bus name="Master" mode="duplex"><monitor>0</monitor><channels>2</channels><auto-connect>0</auto-connect></audio-bus>
 </audio-engine></devices>
 <tracks>
  <track name="fx" type="audio">
   <properties><input-bus>Master</input-bus><output-bus>Master</output-bus></properties>
   <state><gain>1</gain><panning>0</panning></state>
   <clips><clip name="signal">
    <properties><start>0</start><offset>0</offset><length>$length</length><gain>1</gain>
     <fade-in type="Linear">0</fade-in><fade-out type="Linear">0</fade-out></properties>
    <audio-clip><filename>$work/signal.wav</filename></audio-clip>
   </clip></clips>
   <plugins><plugin type="$type"><filename>$filename</filename><index>0</index><activated>1</activated>
    $configs$params</plugin></plugins>
  </track>
 </tracks>
</session>
SESSION
}

# logged TEXT COUNT: the messages log holds TEXT at least COUNT times.
logged() { [ "$(grep -cF "$1" "$log" 2>/dev/null)" -ge "$2" ]; }

# play_session NAME SESSION INPUT TREBLE BASS: Qtractor opens SESSION and
# saves it in place; ecasound records its master bus from the transport's
# start; the render is checked against the model. Qtractor is ended after.
play_session() {
    local name="$1" session="$2" qtractor opened saved
    shift 2
    opened=$(($(grep -cF "Open session:" "$log" 2>/dev/null) + 1))
    saved=$(($(grep -cF "Save session:" "$log" 2>/dev/null) + 1))
    spawn "$work/$name-qtractor.log" env LD_PRELOAD="$work/no_sequencer.so" qtractor "$session"
    qtractor=$pid
    # Qtractor waits until a new JACK server has run for 3 s.
    wait_for 60 "Qtractor to open $name" logged "Open session:" "$opened" || {
        show_log "$log"
        return 1
    }
    kill -USR1 "$qtractor"
    wait_for 30 "Qtractor to save $name" logged "Save session:" "$saved" || return 1
    grep -q "<plugin type=\"$type\"" "$session" || {
        fail "$name: Qtractor did not load the plug-in (its saved session has none)"
        show_log "$log"
        return 1
    }
    wait_for 30 "Qtractor's master bus" has_port Qtractor:Master/out_2 || return 1
    # A render that does not match is recorded once more: now and then a
    # Qtractor that has just opened its session misses the transport's start.
    # A fault in the plug-in fails both times.
    local attempt report
    for attempt in 1 2; do
        sleep 0.5
        record "$name" || return 1
        [ "$attempt" -eq 2 ] && break
        # In a subshell: the failure of the first attempt is not counted.
        report="$(compare_render "$work/signal.wav" "$name" "$@" --render-gain 0.5 2>&1)" && break
        echo "$driver: $name: the render does not match; recording once more" >&2
    done
    stop_pid "$qtractor"
    forget "$qtractor"
    if [ "$attempt" -eq 1 ]; then
        echo "$report"
    else
        compare_render "$work/signal.wav" "$name" "$@" --render-gain 0.5
    fi
}

# record NAME: the JACK transport located to the start; ecasound starts it,
# which Qtractor follows, and records Qtractor's master bus halved (it clips
# at 1.0; the effect reaches 1.57) into $work/NAME-render.wav.
record() {
    printf 'locate 0\nquit\n' | timeout 10 jack_transport >/dev/null
    spawn "$work/$1-ecasound.log" ecasound -q -z:nodb -G:jack,recorder,send -f:f32_le,2,"$rate" \
        -a:1 -i jack,Qtractor,Master/out_ -ea:50 -o "$work/$1-render.wav" -t:"$(((length + rate) / rate))"
    wait_exit 60 "$pid" "ecasound for $1" || {
        show_log "$work/$1-ecasound.log"
        return 1
    }
}

# format_run TYPE FILENAME: at two settings, a session written with the
# setting, played, then the session Qtractor saved played again.
format_run() {
    type="$1"
    local filename="$2" name input treble bass session
    while read -r name input treble bass; do
        mkdir -p "$work/$type-$name"
        session="$work/$type-$name/session.qtr"
        write_session "$session" "$type" "$filename" "$input" "$treble" "$bass" || {
            fail "$type $name: cannot write the session"
            continue
        }
        play_session "$type-$name" "$session" "$input" "$treble" "$bass" || continue
        # The state Qtractor saved restores the setting alone.
        [ "$type" = LV2 ] || sed -i '/<params>/,/<\/params>/d' "$session"
        play_session "$type-$name-reopened" "$session" "$input" "$treble" "$bass" &&
            echo "$driver: $type $name: the session Qtractor saved reopens at the setting"
    done <<'SETTINGS'
bright 0.62 0.9 0.2
warm 0.3 0.25 0.7
SETTINGS
}

format_run CLAP "$clap"
format_run VST2 "$vst2"
format_run LV2 "$uri"
if grep -qF "VST3 Plug-in support disabled." "$(command -v qtractor)"; then
    echo "$driver: SKIPPED VST3: this Qtractor was built without VST3 hosting"
else
    # Qtractor names a VST3 plug-in by the module inside the bundle.
    format_run VST3 "$(realpath "$vst3")/Contents/$(uname -m)-linux/Tonnerell3.so"
fi
stop_spawned
finish_driver
