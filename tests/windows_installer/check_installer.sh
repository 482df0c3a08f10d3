#!/usr/bin/env bash
# The Windows installer as a Windows user meets it, under Wine (the wine
# stage's windows-installer part). Makes the Windows archive and the installer
# from the Windows builds under BUILD as scripts/build.sh does, then, in a
# fresh 64-bit prefix of its own and, where wine32 is there, a fresh
# WINEARCH=win32 one:
# - a silent install puts exactly the documented files in place (nothing
#   else appears outside C:\windows), each byte for byte the archive's; the
#   Add/Remove entry and the installer's record read back with `reg query`,
#   in the 64-bit registry view only;
# - every installed module loads and processes in the project's Windows test
#   hosts from where it was installed, bit for bit against the model;
# - the silent uninstall, run as its QuietUninstallString says, leaves the
#   prefix as it was before the install;
# - with a foreign file seeded into every folder the installer uses and
#   VSTPluginsPath set: the VST 2.4 DLLs go to VSTPluginsPath, upgrades with
#   the folder switches (both quotings), with none (the folders are kept) and
#   with fewer components move and remove files and keep one Add/Remove
#   entry, and the uninstall leaves every foreign file and takes all of ours;
#   a second install after the uninstall works again.
# The installer and the uninstaller run through installer_launcher.exe, which
# passes the command line exactly and waits for the uninstaller's copy of
# itself. Each prefix's server is stopped by its WINEPREFIX at the end.
# Every step in a prefix builds on the one before: the first that fails ends
# that prefix's sequence, so that the first cause is the last thing shown.
# Each run works in a folder of its own under BUILD/windows-installer,
# removed at the end: two runs on one build tree at the same time (two
# test.sh runs in one checkout) must not share a prefix, nor remove the
# other's while it runs.
#
#   check_installer.sh BUILD
source "$(dirname "$0")/../../scripts/lib.sh"
source "$ROOT/scripts/wine-lib.sh"
source "$ROOT/scripts/package-lib.sh"
set +e
BUILD="$1"
mkdir -p "$BUILD/windows-installer"
WORK="$(mktemp -d "$BUILD/windows-installer/run.XXXXXX")" || exit 1
START=$SECONDS

failed=0 prefix_failed=0
fail() {
    echo "windows installer: FAILED: $*" >&2
    failed=1 prefix_failed=1
}
# steps_ok: whether every step in the current prefix has passed; else says
# that the later steps are left out.
steps_ok() {
    [ "$prefix_failed" -eq 0 ] && return 0
    echo "windows installer: $MODE: the later steps in this prefix are left out, each builds on the one that failed above" >&2
    return 1
}

need_packages nsis

# --- The archive and the installer, made as scripts/build.sh makes them.
version="$(project_version "$BUILD/linux")"
dist="$WORK/dist"
mkdir -p "$dist/Tonnerell3.vst3"
cp "$(vst2_library "$BUILD/win64")" "$(vst2_library "$BUILD/win32")" "$dist/"
for build in win64 win32; do
    cp -R "$(vst3_bundle "$BUILD/$build")/." "$dist/Tonnerell3.vst3/"
done
log "the Windows archive and installer, version $version"
make_windows_archive "$dist" "$version" "$BUILD" && make_windows_installer "$dist" "$version" || exit 1
SETUP="$(windows_path "$dist/$(windows_installer_name "$version")")"
ZIP="$WORK/zip/$WINDOWS_FOLDER"
mkdir -p "$WORK/zip"
(cd "$WORK/zip" && cmake -E tar xf "$dist/$(windows_archive_name "$version")")

UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
STATE_KEY='HKLM\Software\mossglider\Tonnerell3'
PRESET_DIR='C:\ProgramData\VST3 Presets\mossglider\Tonnerell3'
ALL_COMPONENTS=vst3,clap,vst2-64,vst2-32,presets

# test_program BUILD NAME: the test program NAME of BUILD.
test_program() {
    local found
    found="$(find "$1/tests" -name "$2.exe" -print -quit)"
    [ -n "$found" ] && echo "$found" && return 0
    echo "no test program $2 in $1" >&2
    return 1
}

# --- One prefix at a time: MODE x64 (a 64-bit prefix) or x86 (WINEARCH=win32).
PREFIXES=()
stop_prefixes() {
    local prefix
    for prefix in "${PREFIXES[@]}"; do
        WINEPREFIX="$prefix" "$WINESERVER" -k 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap stop_prefixes EXIT

# fresh_prefix MODE: a new prefix with a persistent server; its user folders
# (linked to HOME by wineboot) point into the test's own folder.
fresh_prefix() {
    MODE="$1" prefix_failed=0
    export WINEPREFIX="$WORK/prefix-$MODE" WINESERVER=/usr/lib/wine/wineserver64 WINEDEBUG=-all HOME="$WORK/home"
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
    PREFIXES+=("$WINEPREFIX")
    LOADER="$WINE64" WIDTH=64 PF64='C:\Program Files' PF32='C:\Program Files (x86)'
    unset WINEARCH
    if [ "$MODE" = x86 ]; then
        export WINEARCH=win32
        LOADER="$WINE32" WIDTH=32 PF32='C:\Program Files'
    fi
    LAUNCHER="$BUILD/win$WIDTH/tests/windows_installer/installer_launcher.exe"
    mkdir -p "$WINEPREFIX" "$HOME"
    "$WINESERVER" -p
    "$LOADER" wineboot --init >"$WORK/wineboot-$MODE.log" 2>&1 || {
        cat "$WORK/wineboot-$MODE.log" >&2
        fail "wineboot of the $MODE prefix"
        return 1
    }
}

unix_path() {
    local path="${1#C:\\}"
    printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}

# launch COMMAND_LINE: runs COMMAND_LINE exactly, waiting for all it starts.
launch() {
    "$LOADER" "$(windows_path "$LAUNCHER")" "$1" || fail "$1 answered $?"
}

# reg VIEW ARGS...: `reg ARGS` in registry VIEW (64 or 32) of a 64-bit
# prefix; a win32 prefix has one view.
reg() {
    local view="$1"
    shift
    if [ "$MODE" = x64 ]; then "$LOADER" reg "$@" "/reg:$view"; else "$LOADER" reg "$@"; fi
}
# reg_value KEY NAME [VIEW]: the data of one registry value ("" when missing).
# A query that finds no value is shown and made once more: reg.exe under
# Wine has been seen to give nothing once in many runs.
reg_value() {
    local out status try
    for try in 1 2; do
        out="$(reg "${3:-64}" query "$1" /v "$2" 2>&1 | tr -d '\r')"
        status=$?
        printf '%s\n' "$out" | awk -v name="$2" -F '    ' '$2 == name { print $4; found = 1 } END { exit !found }' &&
            return 0
        echo "reg query $1 /v $2 (try $try) answered $status: $out" >&2
    done
}
# reg_has KEY [VIEW]: whether the key exists.
reg_has() { reg "${2:-64}" query "$1" >/dev/null 2>&1; }
# reg_set KEY NAME DATA [VIEW]: a string value.
reg_set() { reg "${4:-64}" add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null || fail "reg add $1 $2"; }

# snapshot: every folder, and every file with its checksum, of drive_c but
# C:\windows and the temporary folders (where NSIS unpacks itself, and where
# its uninstaller's copy waits for the next restart to be deleted).
snapshot() {
    (
        cd "$WINEPREFIX/drive_c" || exit 1
        find . \( -path ./windows -o -path './users/*/Temp' -o -path './users/*/AppData/Local/Temp' \) -prune \
            -o -type d -printf 'd - %p\n' -o -type f -exec md5sum {} + | sed 's/^\([0-9a-f]*\)  /f \1 /'
    ) | sort
}

# expected_files INSTDIR VST2DIR64 VST2DIR32 [COMPONENTS]: the files an install
# puts in place, one "WINDOWS_PATH<TAB>SOURCE" line each, SOURCE the file in
# the unpacked archive it equals ("" for the uninstaller, "text" for the text
# for Windows users).
expected_files() {
    local instdir="$1" v64="$2" v32="$3" components=",${4:-$ALL_COMPONENTS}," page preset dir arch
    local common64="$PF64\\Common Files" common32="$PF32\\Common Files" archs=(x86_64-win x86-win)
    has() { [[ "$components" == *",$1,"* ]]; }
    printf '%s\t%s\n' "$instdir\\Uninstall.exe" "" "$instdir\\README.txt" README.txt "$instdir\\README-Windows.txt" text
    for page in $(cd "$ZIP/docs" && ls); do printf '%s\t%s\n' "$instdir\\docs\\$page" "docs/$page"; done
    if [ "$MODE" = x86 ]; then
        archs=(x86-win)
        components="${components/,vst2-64,/,}"
    fi
    if has vst3; then
        for dir in $([ "$MODE" = x64 ] && echo 64) 32; do
            [ "$dir" = 64 ] && dir="$common64" || dir="$common32"
            for arch in "${archs[@]}"; do
                printf '%s\t%s\n' "$dir\\VST3\\Tonnerell3.vst3\\Contents\\$arch\\Tonnerell3.vst3" \
                    "Tonnerell3.vst3/Contents/$arch/Tonnerell3.vst3"
            done
        done
    fi
    if has clap; then
        [ "$MODE" = x64 ] && printf '%s\t%s\n' "$common64\\CLAP\\Tonnerell3.clap" CLAP/x64/Tonnerell3.clap
        printf '%s\t%s\n' "$common32\\CLAP\\Tonnerell3.clap" CLAP/x86/Tonnerell3.clap
    fi
    has vst2-64 && printf '%s\t%s\n' "$v64\\Tonnerell364.dll" Tonnerell364.dll
    has vst2-32 && printf '%s\t%s\n' "$v32\\Tonnerell332.dll" Tonnerell332.dll
    if has presets; then
        for preset in $(cd "$ZIP" && ls -- *.fxp); do
            preset="${preset%.fxp}"
            has vst2-64 && printf '%s\t%s\n' "$v64\\Tonnerell3 $preset.fxp" "$preset.fxp"
            has vst2-32 && printf '%s\t%s\n' "$v32\\Tonnerell3 $preset.fxp" "$preset.fxp"
            printf '%s\t%s\n' "$PRESET_DIR\\$preset.vstpreset" "VST3 Presets/mossglider/Tonnerell3/$preset.vstpreset"
        done
    fi
}

# check_install WHAT BEFORE INSTDIR VST2DIR64 VST2DIR32 [COMPONENTS]: the
# files added since the snapshot BEFORE are exactly the expected ones, each
# with the archive's bytes, and the registry holds one entry describing them.
check_install() {
    local what="$1" before="$2" instdir="$3" v64="$4" v32="$5" components="${6:-$ALL_COMPONENTS}"
    local expected="$WORK/expected" installed source want got
    log "$MODE: $what"
    expected_files "$instdir" "$v64" "$v32" "$components" >"$expected"
    while IFS=$'\t' read -r installed source; do
        installed="$(unix_path "$installed")"
        echo ".${installed#"$WINEPREFIX/drive_c"}"
    done <"$expected" | sort >"$WORK/expected-paths"
    snapshot | comm -13 "$before" - | awk '$1 == "f" { sub(/^f [^ ]* /, ""); print }' | sort >"$WORK/added"
    diff "$WORK/expected-paths" "$WORK/added" >&2 ||
        fail "$what: the files added (>) are not the expected ones (<)"
    while IFS=$'\t' read -r installed source; do
        case "$source" in
        "") ;;
        text)
            cmp -s <(sed "s/\$/\r/; s/-VERSION-/-$version-/g" "$ROOT/packaging/windows/README-Windows.txt") \
                "$(unix_path "$installed")" || fail "$what: $installed is not the text for Windows users"
            ;;
        *) cmp -s "$ZIP/$source" "$(unix_path "$installed")" || fail "$what: $installed differs from the archive's $source" ;;
        esac
    done <"$expected"

    # The Add/Remove entry in the machine's view only, one for every version.
    for want in "DisplayName=Tonnerell3" "DisplayVersion=$version" "Publisher=mossglider" \
        "InstallLocation=$instdir" "UninstallString=\"$instdir\\Uninstall.exe\"" \
        "QuietUninstallString=\"$instdir\\Uninstall.exe\" /S" NoModify=0x1 NoRepair=0x1; do
        got="$(reg_value "$UNINSTALL_KEY\\Tonnerell3" "${want%%=*}")"
        [ "$got" = "${want#*=}" ] || fail "$what: Add/Remove entry ${want%%=*} is [$got], not [${want#*=}]"
    done
    # EstimatedSize (KiB): the files in place, within rounding.
    want=0
    while IFS=$'\t' read -r installed source; do
        want=$((want + $(stat -c %s "$(unix_path "$installed")" 2>/dev/null || echo 0)))
    done <"$expected"
    want=$((want / 1024))
    got="$(reg_value "$UNINSTALL_KEY\\Tonnerell3" EstimatedSize)"
    [[ "$got" =~ ^0x[0-9a-f]+$ ]] && [ $((got > want ? got - want : want - got)) -le 8 ] ||
        fail "$what: EstimatedSize is [$got], the files in place take $want KiB"
    got="$(reg 64 query "$UNINSTALL_KEY" | tr -d '\r' | grep -ci 'tonnerell3')"
    [ "$got" = 1 ] || fail "$what: $got Add/Remove entries of Tonnerell3"
    if [ "$MODE" = x64 ]; then
        ! reg_has "$UNINSTALL_KEY\\Tonnerell3" 32 && ! reg_has 'HKLM\Software\mossglider' 32 ||
            fail "$what: the installer wrote into the 32-bit registry view"
    fi
    [ "$(reg_value "$STATE_KEY" InstallDir)" = "$instdir" ] || fail "$what: the record's InstallDir"
}

# check_uninstall WHAT BEFORE: the uninstall, run as the Add/Remove entry says,
# leaves drive_c as the snapshot BEFORE and no key of ours.
check_uninstall() {
    local what="$1" before="$2" command
    log "$MODE: $what"
    command="$(reg_value "$UNINSTALL_KEY\\Tonnerell3" QuietUninstallString)"
    [ -n "$command" ] || { fail "$what: no QuietUninstallString" && return; }
    launch "$command"
    snapshot | diff "$before" - >&2 || fail "$what: the uninstall did not leave the prefix as before the install (> left, < taken)"
    local view
    for view in 64 32; do
        [ "$MODE" = x86 ] && [ "$view" = 32 ] && continue
        ! reg_has "$UNINSTALL_KEY\\Tonnerell3" $view && ! reg_has "$STATE_KEY" $view ||
            fail "$what: registry keys of Tonnerell3 left (view $view)"
    done
}

# run_installed_modules VST2DIR64 VST2DIR32: the audio tests of each format's
# test host against each module where the default install put it.
run_installed_modules() {
    local width dll vst3 clap build program
    for width in 64 32; do
        [ "$MODE" = x86 ] && [ "$width" = 64 ] && continue
        build="$BUILD/win$width"
        if [ "$width" = 64 ]; then
            dll="$1\\Tonnerell364.dll"
            vst3="$PF64\\Common Files\\VST3\\Tonnerell3.vst3\\Contents\\x86_64-win\\Tonnerell3.vst3"
            clap="$PF64\\Common Files\\CLAP\\Tonnerell3.clap"
        else
            dll="$2\\Tonnerell332.dll"
            vst3="$PF32\\Common Files\\VST3\\Tonnerell3.vst3\\Contents\\x86-win\\Tonnerell3.vst3"
            clap="$PF32\\Common Files\\CLAP\\Tonnerell3.clap"
        fi
        log "$MODE: the installed $width-bit VST 2.4, VST3 and CLAP modules in the test hosts"
        program="$(test_program "$build" vst2_host_tests)" &&
            TONNERELL3_PLUGIN="$dll" gtest_filtered '*Vst2Scenario*:Vst2Audio.*' \
                "$(wine_for "$width")" "$program" --gtest_brief=1 || fail "VST 2.4 host tests against $dll"
        program="$(test_program "$build" vst3_host_tests)" &&
            TONNERELL3_VST3_MODULE="$vst3" TONNERELL3_PLUGIN="$dll" gtest_filtered '*Vst3Scenario*:Vst3Audio.*' \
                "$(wine_for "$width")" "$program" --gtest_brief=1 || fail "VST3 host tests against $vst3"
        program="$(test_program "$build" clap_host_tests)" &&
            TONNERELL3_CLAP_MODULE="$clap" TONNERELL3_PLUGIN="$dll" gtest_filtered '*ClapScenario*:ClapAudio.*' \
                "$(wine_for "$width")" "$program" --gtest_brief=1 || fail "CLAP host tests against $clap"
    done
}

# seed_foreign VST2DIR64 VST2DIR32: another plug-in's files in every folder
# the installer uses or creates (a Default.fxp among them, and a user's
# preset in the factory preset folder), and another mossglider key.
seed_foreign() {
    local file
    for file in "$PF64\\Common Files\\VST3\\Other.vst3\\Contents\\x86_64-win\\Other.vst3" \
        "$PF32\\Common Files\\VST3\\Other.vst3\\Contents\\x86-win\\Other.vst3" \
        "$PF64\\Common Files\\CLAP\\Other.clap" "$PF32\\Common Files\\CLAP\\Other.clap" \
        "$1\\Other64.dll" "$1\\Default.fxp" "$2\\Other32.dll" "$2\\Default.fxp" \
        'C:\ProgramData\VST3 Presets\mossglider\Other\Default.vstpreset' "$PRESET_DIR\\Mine.vstpreset" \
        "$PF64\\mossglider\\Other\\README.txt"; do
        mkdir -p "$(dirname "$(unix_path "$file")")"
        echo "foreign: $file" >"$(unix_path "$file")"
    done
    reg_set 'HKLM\Software\mossglider\Other' Version 2.0 64
}

# step COMMAND...: one step of the sequence; fails when any check in the
# prefix has failed so far.
step() {
    "$@"
    steps_ok
}

# scenario: the whole sequence in the current prefix, up to its first failed step.
scenario() {
    local before="$WORK/before-$MODE" v64="$PF64\\VSTPlugins" v32="$PF32\\VSTPlugins" instdir="$PF64\\mossglider\\Tonnerell3"
    snapshot >"$before"
    step launch "\"$SETUP\" /S" || return
    step check_install "silent install with the defaults" "$before" "$instdir" "$v64" "$v32" || return
    step run_installed_modules "$v64" "$v32" || return
    step check_uninstall "silent uninstall of the default install" "$before" || return

    # Hosts' VST 2.4 folders named in the registry, foreign files everywhere.
    v64="$PF64\\Steinberg\\VstPlugins" v32="$PF32\\Steinberg\\VstPlugins"
    reg_set 'HKLM\Software\VST' VSTPluginsPath "$v64" 64
    [ "$MODE" = x64 ] && reg_set 'HKLM\Software\VST' VSTPluginsPath "$v32" 32
    [ "$MODE" = x86 ] && v64="$v32"
    step seed_foreign "$v64" "$v32" || return
    snapshot >"$before"
    step launch "\"$SETUP\" /S" || return
    step check_install "silent install into the VSTPluginsPath folders, beside other plug-ins" "$before" "$instdir" "$v64" "$v32" || return

    local c64='C:\Audio Plug-ins\VST 64' c32='C:\Audio Plug-ins\VST 32' other='C:\Audio Tools\Tonnerell3'
    if [ "$MODE" = x64 ]; then
        step launch "\"$SETUP\" /S \"/VST2DIR=$c64\" /VST2DIR32=\"$c32\" /D=$other" || return
    else
        step launch "\"$SETUP\" /S \"/VST2DIR=$c32\" /D=$other" || return
        c64="$c32"
    fi
    step check_install "upgrade with /VST2DIR, /VST2DIR32 and /D" "$before" "$other" "$c64" "$c32" || return
    step launch "\"$SETUP\" /S" || return
    step check_install "upgrade without options keeps the folders" "$before" "$other" "$c64" "$c32" || return
    step launch "\"$SETUP\" /S /COMPONENTS=vst3,vst2-32,presets" || return
    step check_install "upgrade to fewer components" "$before" "$other" "$c64" "$c32" vst3,vst2-32,presets || return
    step check_uninstall "silent uninstall beside other plug-ins" "$before" || return
    [ "$(reg_value 'HKLM\Software\mossglider\Other' Version)" = 2.0 ] || fail "the uninstall took another mossglider key"
    [ "$(reg_value 'HKLM\Software\VST' VSTPluginsPath)" = "$v64" ] || fail "the uninstall took VSTPluginsPath"

    step launch "\"$SETUP\" /S" || return
    step check_install "a second install after the uninstall" "$before" "$instdir" "$v64" "$v32" || return
    step check_uninstall "its uninstall" "$before"
}

for mode in x64 x86; do
    if [ "$mode" = x86 ] && [ ! -x "$WINE32" ]; then
        log "no wine32: the WINEARCH=win32 prefix is left out"
        continue
    fi
    log "windows installer: fresh $mode prefix"
    fresh_prefix "$mode" && scenario
    "$WINESERVER" -k 2>/dev/null
done

log "windows installer checks took $((SECONDS - START)) s"
[ "$failed" -eq 0 ] && echo "windows installer: all checks passed"
exit "$failed"
