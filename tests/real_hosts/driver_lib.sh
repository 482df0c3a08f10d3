# What the real-host drivers (run_*.sh) share, sourced by each: the
# arguments, failures counted without stopping, a fresh work folder that
# also holds HOME, and the check of a render against the model.
#
# Not scripts/lib.sh: that stops at the first failing command, while a
# driver goes on to its other settings and reports every failure.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/ardour_programs.sh"

# start_driver NAME PLUGIN REAL_HOST_CHECK WORK_DIR: sets driver, plugin,
# check, work and here (the folder of the drivers and their templates);
# empties WORK_DIR and puts HOME and the XDG folders inside it, so the host
# writes nowhere else.
start_driver() {
    driver="$1" plugin="$2" check="$3" work="$4"
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    failures=0
    rm -rf "$work"
    mkdir -p "$work"
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
}

# fail TEXT: reports one failure; the driver carries on.
fail() {
    echo "$driver: FAILED: $*" >&2
    failures=$((failures + 1))
}

# show_log FILE: the end of a host's log, indented, on stderr.
show_log() { sed 's/^/    /' "$1" | tail -n 20 >&2; }

# ardour_plugin_path OPTION DIR: Ardour's configuration in $XDG_CONFIG_HOME,
# with the rc option OPTION (plugin-path-lxvst, plugin-path-vst3) naming DIR.
ardour_plugin_path() {
    mkdir -p "$XDG_CONFIG_HOME/$ardour_name"
    cat >"$XDG_CONFIG_HOME/$ardour_name/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="$1" value="$2"/>
  </Config>
</Ardour>
CONFIG
}

# ardour_scan SCANNER PATH: runs Ardour's plug-in scanner SCANNER (from
# Ardour's library folder) on PATH, forcing a new cache entry; its output goes
# to $work/scan.log. A scanner that exits non-zero fails the driver.
ardour_scan() {
    if ! LD_LIBRARY_PATH="$ardour_lib" timeout 120 "$ardour_lib/$1" -f "$2" >"$work/scan.log" 2>&1; then
        fail "$1 could not scan $2"
        show_log "$work/scan.log"
    fi
}

# ardour_vst3_bundle BUNDLE_DIR: sets bundle and module to a copy of the
# VST3 bundle in $work/vst3 and its Linux module, names the folder in
# Ardour's configuration and runs Ardour's VST3 scanner on the bundle path
# exactly as Ardour walks to it. Headless Ardour never scans: it takes
# plug-ins from the scan cache only, and only while the cache is newer than
# the module by a whole second. The scanner exits 0 even when it cannot load
# the module, so its cache is what counts.
ardour_vst3_bundle() {
    bundle="$work/vst3/Tonnerell3.vst3"
    module="$bundle/Contents/x86_64-linux/Tonnerell3.so"
    mkdir -p "$work/vst3"
    cp -R "$1" "$bundle"
    touch -d '-1 minute' "$module"
    ardour_plugin_path plugin-path-vst3 "$work/vst3"
    ardour_scan ardour-vst3-scanner "$bundle"
}

# check_render NAME INPUT TREBLE BASS: checks $work/NAME-render.wav against
# the model run on $work/signal.wav, within the driver's settle and max_shift.
check_render() {
    "$check" compare "$work/signal.wav" "$work/$1-render.wav" "$2" "$3" "$4" \
        --settle "$settle" --max-shift "$max_shift" --label "$driver $1" || fail "$1: the render"
}

# ardour_session NAME INPUT TREBLE BASS [TYPE ID]: builds the session
# $work/NAME through ardour_session.lua (the signal in $work/signal-L.wav and
# signal-R.wav, $rate and $frames), saves and reloads it; false, with the
# failure reported, when that fails.
ardour_session() {
    local name="$1"
    shift
    if ! timeout 120 "$ardour_lua" "$here/ardour_session.lua" "$work/$name" "$name" "$rate" "$work/signal-L.wav" \
        "$work/signal-R.wav" "$frames" "$@" >"$work/$name-session.log" 2>&1; then
        fail "$name: building or reloading the session"
        show_log "$work/$name-session.log"
        return 1
    fi
    grep '^ardour session' "$work/$name-session.log"
}

# ardour_export_and_check NAME INPUT TREBLE BASS: exports the session
# $work/NAME in a new Ardour process and checks the render (check_render).
# A render that does not match is exported once more: on a loaded machine
# Ardour's exporter now and then writes a silent file. A fault in the plug-in
# fails both times.
ardour_export_and_check() {
    local attempt
    for attempt in 1 2; do
        if ! timeout 120 "$ardour_export" -b float -o "$work/$1-render.wav" "$work/$1" "$1" >"$work/$1-export.log" 2>&1; then
            fail "$1: $ardour_export"
            show_log "$work/$1-export.log"
            return 1
        fi
        [ "$attempt" -eq 2 ] && break
        "$check" compare "$work/signal.wav" "$work/$1-render.wav" "$2" "$3" "$4" \
            --settle "$settle" --max-shift "$max_shift" --label "$driver $1" >"$work/$1-check.log" 2>&1 &&
            cat "$work/$1-check.log" && return 0
        echo "$driver: $1: the render does not match; exporting once more" >&2
    done
    check_render "$@"
}

# ardour_render_settings CHECK_SAVED [TYPE ID]: writes the signal, then at
# each of three settings (Input Treble Bass) builds the session $work/NAME
# (ardour_session, with TYPE ID), runs CHECK_SAVED NAME INPUT TREBLE BASS on
# the session file it saved, and exports and checks the render.
ardour_render_settings() {
    local check_saved="$1" name input treble bass
    shift
    "$check" signal "$rate" "$frames" 0 "$work/signal.wav" "$work/signal-L.wav" "$work/signal-R.wav" || exit 1
    while read -r name input treble bass; do
        ardour_session "$name" "$input" "$treble" "$bass" "$@" || continue
        "$check_saved" "$name" "$input" "$treble" "$bass"
        ardour_export_and_check "$name" "$input" "$treble" "$bass"
    done <<'SETTINGS'
default 0.5 0.5 0.5
bright 0.3 0.8 0.1
warm 0.6 0.25 0.7
SETTINGS
}

# finish_driver, the last command of a driver: exits 1 if anything failed,
# else leaves the status 0.
finish_driver() { [ "$failures" -eq 0 ] || exit 1; }
