# What the drivers of live sound servers (run_pipewire.sh, run_jalv.sh) share,
# sourced after driver_lib.sh: background processes remembered by their ids
# and ended by them, also when the driver fails or is stopped, and waits
# that poll for a condition instead of sleeping for a fixed time.

# The processes started, newest last, and when each started (so that an id
# the system has given to another process since is never signalled).
spawned=()
declare -A started_at=()

# process_stat PID: the fields of /proc/PID/stat after the command name,
# the state first; fails when there is no such process.
process_stat() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null; }

# start_time PID: when PID started, in clock ticks since boot.
start_time() { process_stat "$1" | cut -d' ' -f20; }

# remember PID: adds PID, a process this driver started, to `spawned`.
remember() {
    spawned+=("$1")
    started_at[$1]="$(start_time "$1")"
}

# spawn LOG COMMAND...: starts COMMAND in the background, output in LOG;
# sets `pid` to its process id and remembers it.
spawn() {
    local log="$1"
    shift
    "$@" >"$log" 2>&1 &
    pid=$!
    remember "$pid"
}

# running PID: PID is the process remembered and alive (one that ended but
# is not yet reaped is not).
running() {
    local stat
    stat="$(process_stat "$1")" && [ -n "${started_at[$1]:-}" ] &&
        [ "$(cut -d' ' -f20 <<<"$stat")" = "${started_at[$1]}" ] && [ "${stat%% *}" != Z ]
}

# stop_pid PID [SIGNAL]: sends SIGNAL (TERM) to PID, waits up to 10 s for
# it to end, then kills it; reaps it when it is this shell's child.
stop_pid() {
    local pid="$1" signal="${2:-TERM}" tries=0
    running "$pid" && kill -s "$signal" "$pid" 2>/dev/null
    while running "$pid"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 100 ]; then
            echo "$driver: process $pid did not end on SIG$signal; killing it" >&2
            kill -s KILL "$pid" 2>/dev/null
            break
        fi
        sleep 0.1
    done
    wait "$pid" 2>/dev/null
    return 0
}

# stop_spawned: ends every process started with `spawn`, newest first.
stop_spawned() {
    local i
    for ((i = ${#spawned[@]} - 1; i >= 0; i--)); do
        stop_pid "${spawned[$i]}"
    done
    spawned=()
    started_at=()
}

# forget PID: a process that ended by itself needs no stopping.
forget() {
    local kept=() p
    for p in "${spawned[@]}"; do
        [ "$p" = "$1" ] || kept+=("$p")
    done
    spawned=("${kept[@]}")
    unset "started_at[$1]"
}

# wait_for SECONDS TEXT COMMAND...: polls COMMAND every 0.1 s until it
# succeeds; after SECONDS fails the driver with "TEXT" and returns 1.
wait_for() {
    local seconds="$1" text="$2" deadline
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "waited ${seconds} s for $text"
            return 1
        fi
        sleep 0.1
    done
}

# wait_exit SECONDS PID TEXT: waits for PID, a spawned process, to end by
# itself; fails with TEXT when it runs longer or ends with an error.
wait_exit() {
    local seconds="$1" pid="$2" text="$3" deadline status
    deadline=$((SECONDS + seconds))
    while running "$pid"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "$text ran longer than ${seconds} s"
            stop_pid "$pid"
            forget "$pid"
            return 1
        fi
        sleep 0.1
    done
    wait "$pid"
    status=$?
    forget "$pid"
    [ "$status" -eq 0 ] || {
        fail "$text ended with status $status"
        return 1
    }
}

# compare_render SIGNAL NAME INPUT TREBLE BASS [OPTIONS...]: the render
# $work/NAME-render.wav of SIGNAL against the model, aligned on the signal
# (a live server starts it after a silence of any length); prints the
# check's report and sets `offset`, where the signal starts in the render.
compare_render() {
    local signal="$1" name="$2" report
    shift 2
    report="$("$check" compare "$signal" "$work/$name-render.wav" "$@" --settle "$settle" \
        --max-shift "$max_shift" --align-on-signal --label "$driver $name")"
    local status=$?
    echo "$report"
    offset="$(sed -n 's/.*: offset \(-\{0,1\}[0-9]*\),.*/\1/p' <<<"$report")"
    [ "$status" -eq 0 ] || fail "$name: the render"
    return "$status"
}

# note_jack_registry, then tidy_jack_shm on exit: the files of the JACK
# server named $server in /dev/shm, left only when it was killed, and JACK's
# registry there when this driver created it and no server uses it.
note_jack_registry() { registry_before="$(test -e /dev/shm/jack-shm-registry && echo yes)"; }
tidy_jack_shm() {
    rm -rf /dev/shm/jack_"$server"_* /dev/shm/jack_sem.*_"$server"_*
    if [ -z "$registry_before" ] && ! grep -qx -e jackd -e jackdbus /proc/[0-9]*/comm 2>/dev/null; then
        rm -f /dev/shm/jack-shm-registry
    fi
}
