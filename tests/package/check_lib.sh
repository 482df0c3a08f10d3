# What the package checks share (sourced): failures counted without stopping,
# so one run reports every fault, and the export and import table check.
set -uo pipefail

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
        TONNERELL3_EXPORTS="$exports" "$test" --gtest_filter="$filter" --gtest_brief=1 2>&1)"
    if [ $? -eq 0 ]; then
        echo "export and import tables as expected: $file"
    else
        echo "$log" >&2
        fail "export and import tables of $file"
    fi
}

# finish: the last command of a check; exits 1 if anything failed.
finish() { [ "$failed" -eq 0 ] || exit 1; }
