#!/usr/bin/env bash
# Short fuzz runs: the libFuzzer targets (instrumented plug-ins, ASan +
# UBSan) of the VST 2.4, LV2, VST3 and CLAP builds, each for about a minute
# from its committed seed corpus. Fails on any crash, sanitizer report,
# broken invariant, leak or hang. The committed corpora are not changed; new
# inputs go to scratch copies.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/fuzz-lib.sh"

SECONDS_TO_RUN="${FUZZ_SECONDS:-60}"

build_fuzzer

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$FUZZ_BUILD/artifacts"

# run_fuzzer NAME FUZZER CORPUS_DIR
run_fuzzer() {
    local name="$1" fuzzer="$2" corpus="$3"
    mkdir -p "$scratch/$name"
    cp "$corpus"/* "$scratch/$name/"
    log "fuzzing $name for ${SECONDS_TO_RUN}s from $(ls "$corpus" | wc -l) seeds"
    if ! "$fuzzer" -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$FUZZ_BUILD/artifacts/" "$scratch/$name" >"$FUZZ_BUILD/fuzz-$name.log" 2>&1; then
        tail -n 60 "$FUZZ_BUILD/fuzz-$name.log" >&2
        log "fuzzing $name failed; the input is in $FUZZ_BUILD/artifacts (replay: $fuzzer <file>)"
        return 1
    fi
    grep -E "^#[0-9]+ +DONE|stat::number_of_executed_units" "$FUZZ_BUILD/fuzz-$name.log" >&2 || true
}

status=0
run_fuzzer vst2 "$VST2_FUZZER" "$ROOT/fuzz/vst2/corpus" || status=1
run_fuzzer lv2 "$LV2_FUZZER" "$ROOT/fuzz/lv2/corpus" || status=1
run_fuzzer vst3 "$VST3_FUZZER" "$ROOT/fuzz/vst3/corpus" || status=1
run_fuzzer clap "$CLAP_FUZZER" "$ROOT/fuzz/clap/corpus" || status=1
exit "$status"
