#!/usr/bin/env bash
# Checks the installed Debian package where users and hosts meet it, with no
# path set anywhere: tonnerell3-render from /usr (its default plug-in, and
# the installed LV2, VST3 and CLAP builds listed through it), its manual
# page and bash completion, the installed VST3 factory presets loaded back,
# the installed modules' export and import tables, Ardour finding every
# plug-in in its default folders (after its scanners read them), lv2ls
# listing the LV2 plug-in, the project version in what the plug-ins report,
# and the PipeWire example.
#
#   check_installed.sh VERSION WORK_DIR BINARY_TABLES_TEST
#
# Everything the tools write (configuration, scan caches, a session) stays in
# WORK_DIR.
source "$(dirname "$0")/check_lib.sh"
version="$1" work="$2" tables_test="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../real_hosts/ardour_programs.sh"

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
unset LV2_PATH VST_PATH VST3_PATH LXVST_PATH
rm -rf "$HOME"
mkdir -p "$HOME"

# lists NAME [OPTIONS] -- LINE...: /usr/bin/tonnerell3-render OPTIONS --list,
# started elsewhere, reports every LINE (a whole-line pattern).
lists() {
    local name="$1" options=() line
    shift
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    (cd / && /usr/bin/tonnerell3-render "${options[@]}" --list) >"$work/list-$name.txt" ||
        fail "tonnerell3-render ${options[*]} --list"
    for line in "$@"; do
        grep -qx -- "$line" "$work/list-$name.txt" || fail "tonnerell3-render ${options[*]} --list does not report: $line"
    done
    head -n 2 "$work/list-$name.txt"
}

echo "-- tonnerell3-render and its manual page"
expect "tonnerell3-render --version" grep -qx "tonnerell3-render $version" <(/usr/bin/tonnerell3-render --version)
lists default -- "Plug-in: */usr/lib/vst/Tonnerell3.so" "Format: *VST 2.4" "Effect name: *Tonnerell3" "Vendor: *mossglider"
lists lv2 --plugin urn:mossglider:tonnerell3 -- "Bundle: */usr/lib/lv2/Tonnerell3.lv2/" "Name: *Tonnerell3"
lists vst3 --plugin /usr/lib/vst3/Tonnerell3.vst3 -- \
    "Module: */usr/lib/vst3/Tonnerell3.vst3/Contents/x86_64-linux/Tonnerell3.so" "Version: *$version (.*"
lists clap --plugin /usr/lib/clap/Tonnerell3.clap -- \
    "Module: */usr/lib/clap/Tonnerell3.clap" "Id: *com.mossglider.tonnerell3" "Version: *$version (CLAP .*"
expect "man -w tonnerell3-render" grep -qx /usr/share/man/man1/tonnerell3-render.1.gz <(man -w tonnerell3-render)
MANWIDTH=80 man -P cat tonnerell3-render >"$work/man.txt" 2>/dev/null || fail "man tonnerell3-render"
expect "the manual page has no NAME section" grep -q '^NAME' "$work/man.txt"
expect "the manual page does not list --plugin" grep -q -- '^ *--plugin ' "$work/man.txt"
expect "the manual page does not name the installed default plug-in" grep -q -- '\.\./lib/vst/Ton' "$work/man.txt"
for section in EXAMPLES ENVIRONMENT "SEE ALSO"; do
    expect "the manual page has no $section section" grep -qx "$section" "$work/man.txt"
done
expect "the manual page does not describe LV2_PATH" grep -qx ' *LV2_PATH' "$work/man.txt"
expect "the manual page does not describe TMPDIR" grep -q '^ *TMPDIR  *The ' "$work/man.txt"
# Every option of --help's option list, with its value, as an entry of its own.
options=0
while IFS= read -r column; do
    options=$((options + 1))
    expect "the manual page does not list $column" awk -v column="$column" '{ sub(/^ +/, "") }
        $0 == column || index($0, column " ") == 1 { found = 1 } END { exit !found }' "$work/man.txt"
done < <(/usr/bin/tonnerell3-render --help | awk '/^Containers and encodings:/ { exit }
    /^  -/ { c = substr($0, 3); e = index(c, "  "); print e ? substr(c, 1, e - 1) : c }')
[ "$options" -gt 20 ] || fail "tonnerell3-render --help lists $options options"
grep -A1 "^NAME" "$work/man.txt"

echo "-- the VST3 factory presets, where VST3 hosts look, loaded back"
factory_presets=(/usr/share/vst3/presets/mossglider/Tonnerell3/*.vstpreset)
[ "${#factory_presets[@]}" -eq 3 ] && [ -f "${factory_presets[0]}" ] ||
    fail "/usr/share/vst3/presets/mossglider/Tonnerell3 holds ${factory_presets[*]}, not 3 presets"
for file in "${factory_presets[@]}"; do
    loads_factory_preset /usr/bin/tonnerell3-render /usr/lib/vst3/Tonnerell3.vst3 "$file" urn:mossglider:tonnerell3
done

# completes WORD... -- OFFER...: bash, with the installed completion loaded,
# offers exactly OFFER... for the last of tonnerell3-render WORD...
completion=/usr/share/bash-completion/completions/tonnerell3-render
completes() {
    local words=() offered
    while [ "$1" != -- ]; do
        words+=("$1")
        shift
    done
    shift
    offered="$(cd / && bash -c 'source "$0" && COMP_WORDS=(tonnerell3-render "$@") && COMP_CWORD=$# &&
        _tonnerell3_render && printf "%s\n" "${COMPREPLY[@]}" | sort' "$completion" "${words[@]}" 2>&1)"
    [ "$offered" = "$(printf '%s\n' "$@")" ] ||
        fail "bash completes tonnerell3-render ${words[*]} with: ${offered//$'\n'/ } (expected: $*)"
}

echo "-- bash completion"
if [ -f "$completion" ]; then
    completes --output-d -- --output-dir
    completes --precision "" -- 32 64
    completes --jobs "" --
    completes --format flac:pcm2 -- flac:pcm24
else
    fail "no bash completion at $completion"
fi

echo "-- the installed modules' export and import tables"
tables "$tables_test" /usr/lib/vst/Tonnerell3.so elf
tables "$tables_test" /usr/lib/lv2/Tonnerell3.lv2/Tonnerell3.so elf lv2_descriptor
tables "$tables_test" /usr/lib/vst3/Tonnerell3.vst3/Contents/x86_64-linux/Tonnerell3.so elf \
    "GetPluginFactory ModuleEntry ModuleExit"
tables "$tables_test" /usr/lib/clap/Tonnerell3.clap elf clap_entry

# Ardour's scanners read the modules Ardour finds in its default folders; a
# scan cache counts only when it is at least a second newer than the module.
scan() {
    local scanner="$1" module="$2"
    while [ "$(date +%s)" -le $(($(stat -c %Y "$module") + 1)) ]; do sleep 0.5; done
    LD_LIBRARY_PATH="$ardour_lib" timeout 120 "$ardour_lib/$scanner" "$module" >"$work/$scanner.log" 2>&1 ||
        fail "$scanner $module"
}

echo "-- Ardour's default folders"
lxvst_path="$(timeout 120 "$ardour_lua" "$here/ardour_plugin_path.lua" 2>/dev/null | grep '^/' | tail -n 1)"
echo "VST 2.4: $lxvst_path"
IFS=: read -r -a lxvst_folders <<<"$lxvst_path"
found=""
[ ${#lxvst_folders[@]} -eq 0 ] || found="$(find "${lxvst_folders[@]}" -name Tonnerell3.so 2>/dev/null)"
[ "$found" = /usr/lib/vst/Tonnerell3.so ] || fail "Ardour's default VST 2.4 folders hold: ${found:-no Tonnerell3.so}"
scan ardour-vst-scanner /usr/lib/vst/Tonnerell3.so
scan ardour-vst3-scanner /usr/lib/vst3/Tonnerell3.vst3
grep -q "<VST3Info .* name=\"Tonnerell3\" vendor=\"mossglider\" .*version=\"$version\"" "$XDG_CACHE_HOME/$ardour_name"/vst/*.v3i ||
    fail "Ardour's VST3 scanner does not report Tonnerell3 by mossglider, version $version"

# A new Ardour process lists what it found in its folders and scan caches.
timeout 120 "$ardour_lua" "$here/ardour_list_plugins.lua" "$work/session" 2>"$work/list-plugins.log" |
    grep -E '^(VST2|VST3|LV2|other) ' >"$work/plugins.txt"
echo "Ardour lists:"
cat "$work/plugins.txt"
expect "Ardour does not list the installed VST 2.4 plug-in" grep -qx "VST2 mossglider /usr/lib/vst/Tonnerell3.so" "$work/plugins.txt"
expect "Ardour does not list the installed VST3 plug-in" grep -q "^VST3 mossglider /usr/lib/vst3/Tonnerell3.vst3/" "$work/plugins.txt"

expect "Ardour does not list the installed LV2 plug-in" grep -q "^LV2 mossglider " "$work/plugins.txt"

echo "-- lv2ls with no LV2_PATH"
expect "lv2ls does not list urn:mossglider:tonnerell3" grep -qx urn:mossglider:tonnerell3 <(lv2ls)
IFS=. read -r _ minor micro <<<"$version"
for field in "lv2:minorVersion $minor" "lv2:microVersion $micro"; do
    grep -q "$field ;" /usr/lib/lv2/Tonnerell3.lv2/Tonnerell3.ttl ||
        fail "the installed LV2 description lacks $field (version $version)"
done

echo "-- the PipeWire example, where the README sends a user to copy it from"
example=/usr/share/doc/tonnerell3/examples/tonnerell3-sink.conf
expect "$example is not examples/pipewire/tonnerell3-sink.conf" cmp -s "$example" "$here/../../examples/pipewire/tonnerell3-sink.conf"
expect "README.md does not name $example" grep -qF "$example" "$here/../../README.md"
ls -l "$example"

finish
