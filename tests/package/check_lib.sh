# What the package checks share (sourced): failures counted without stopping,
# so one run reports every fault, and the export and import table check.
# gtest_filtered comes from scripts/lib.sh; the set -e it brings is undone,
# so that a check carries on after a failure.
declare -F gtest_filtered >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
set +e -uo pipefail

failed=0
# fail TEXT: reports one failure; the check carries on.
fail() {
    echo "package: FAILED: $*" >&2
    failed=1
}
# expect TEXT COMMAND...: runs COMMAND, failing with TEXT when it fails.
expect() {
    local text="$1"
    shift
    "$@" || fail "$text"
}

# tables TABLES_TEST FILE KIND [EXPORTS]: the export and import tables of
# FILE as the unit and wine stages check them, by their binary_tables_test;
# KIND is elf, pe64 or pe32; EXPORTS the entry names when they are not the
# VST 2.4 ones.
tables() {
    local test="$1" file="$2" kind="$3" exports="${4:-}" filter=PeTables.* format=pei-x86-64 objdump log
    objdump="$(command -v x86_64-w64-mingw32-objdump)"
    case "$kind" in
    elf) filter=ElfTables.* objdump="$(command -v objdump)" ;;
    pe32) format=pei-i386 ;;
    esac
    log="$(TONNERELL3_BINARY="$file" TONNERELL3_OBJDUMP="$objdump" TONNERELL3_PE_FORMAT="$format" \
        TONNERELL3_EXPORTS="$exports" gtest_filtered "$filter" "$test" --gtest_brief=1 2>&1)"
    if [ $? -eq 0 ]; then
        echo "export and import tables as expected: $file"
    else
        echo "$log" >&2
        fail "export and import tables of $file"
    fi
}

# loads_factory_preset TOOL PLUGIN FILE LV2_PLUGIN: the preset file FILE,
# loaded into PLUGIN through tonnerell3-render TOOL, sets every parameter to
# the value the LV2 preset of the same label (FILE's name) gives its port.
loads_factory_preset() {
    local tool="$1" plugin="$2" file="$3" lv2="$4" label got want
    label="$(basename "${file%.*}")"
    got="$("$tool" --plugin "$plugin" --load-preset "$file" --list |
        awk '/^Parameters/ { table = 1; next } table && /^  [0-9]/ { print $2 "=" $3 } !/^  / { table = 0 }')"
    want="$("$tool" --plugin "$lv2" --preset "$label" --list | awk '$4 == "control" && $5 == "in" { print $3 "=" $6 }')"
    if [ -n "$got" ] && [ "$got" = "$want" ]; then
        echo "factory preset $label loads: $(echo $got)"
    else
        fail "factory preset $file loaded into $plugin sets [$(echo $got)], the LV2 preset $label [$(echo $want)]"
    fi
}

# finish: the last command of a check; exits 1 if anything failed.
finish() { [ "$failed" -eq 0 ] || exit 1; }
