#!/usr/bin/env bash
# Lists the Windows archive and checks it: one folder holding exactly both
# VST 2.4 DLLs, the README as text, the VST3 bundle's two Windows modules
# and the two Windows CLAP modules, and the factory presets (.fxp beside the
# DLLs, .vstpreset in the VST3 preset folder layout); every library's export
# and import tables as the wine stage checks them; every preset file loaded
# back into the Linux build's plug-ins (the files are the same on every
# platform) by its tonnerell3-render.
#
#   check_windows_archive.sh ARCHIVE FOLDER WORK_DIR BINARY_TABLES_TEST LINUX_BUILD
source "$(dirname "$0")/check_lib.sh"
archive="$1" folder="$2" work="$3" tables_test="$4" linux_build="$5"
presets=(Bright Default Warm)
rm -rf "$work"
mkdir -p "$work"

unzip -l "$archive"
unzip -Z1 "$archive" | grep -v '/$' | sort >"$work/listed"
{
    echo "$folder/CLAP/x64/Tonnerell3.clap"
    echo "$folder/CLAP/x86/Tonnerell3.clap"
    echo "$folder/README.txt"
    for page in $(grep -oE 'docs/[a-z_-]+\.[a-z]+' "$(dirname "$0")/../../README.md" | sort -u); do
        echo "$folder/$page"
    done
    echo "$folder/Tonnerell332.dll"
    echo "$folder/Tonnerell364.dll"
    echo "$folder/Tonnerell3.vst3/Contents/x86-win/Tonnerell3.vst3"
    echo "$folder/Tonnerell3.vst3/Contents/x86_64-win/Tonnerell3.vst3"
    for preset in "${presets[@]}"; do
        echo "$folder/$preset.fxp"
        echo "$folder/VST3 Presets/mossglider/Tonnerell3/$preset.vstpreset"
    done
} | sort >"$work/expected"
diff "$work/expected" "$work/listed" || fail "the archive does not hold exactly the expected files"

unzip -q "$archive" -d "$work/unpacked"
unpacked="$work/unpacked/$folder"
expect "README.txt is not the README" cmp -s "$(dirname "$0")/../../README.md" "$unpacked/README.txt"
tables "$tables_test" "$unpacked/Tonnerell364.dll" pe64
tables "$tables_test" "$unpacked/Tonnerell332.dll" pe32
tables "$tables_test" "$unpacked/Tonnerell3.vst3/Contents/x86_64-win/Tonnerell3.vst3" pe64 "GetPluginFactory InitDll ExitDll"
tables "$tables_test" "$unpacked/Tonnerell3.vst3/Contents/x86-win/Tonnerell3.vst3" pe32 "GetPluginFactory InitDll ExitDll"
tables "$tables_test" "$unpacked/CLAP/x64/Tonnerell3.clap" pe64 clap_entry
tables "$tables_test" "$unpacked/CLAP/x86/Tonnerell3.clap" pe32 clap_entry

for preset in "${presets[@]}"; do
    loads_factory_preset "$linux_build/host/tonnerell3-render" "$linux_build/shells/vst2/Tonnerell3.so" \
        "$unpacked/$preset.fxp" "$linux_build/lv2/Tonnerell3.lv2"
    loads_factory_preset "$linux_build/host/tonnerell3-render" "$linux_build/shells/vst3/Tonnerell3.vst3" \
        "$unpacked/VST3 Presets/mossglider/Tonnerell3/$preset.vstpreset" "$linux_build/lv2/Tonnerell3.lv2"
done

finish
