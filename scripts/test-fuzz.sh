#!/usr/bin/env bash
# Short fuzz run: the libFuzzer target (instrumented plug-in, ASan + UBSan)
# for about a minute from the committed seed corpus. Fails on any crash,
# sanitizer report, broken invariant, leak or hang. The committed corpus is
# not changed; new inputs go to a scratch copy.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/fuzz-lib.sh"

SECONDS_TO_RUN="${FUZZ_SECONDS:-60}"

build_fuzzer

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/corpus" "$FUZZ_BUILD/artifacts"
cp "$ROOT"/fuzz/corpus/* "$scratch/corpus/"

log "fuzzing for ${SECONDS_TO_RUN}s from $(ls "$ROOT/fuzz/corpus" | wc -l) seeds"
if ! "$FUZZER" -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$FUZZ_BUILD/artifacts/" "$scratch/corpus" >"$FUZZ_BUILD/fuzz.log" 2>&1; then
    tail -n 60 "$FUZZ_BUILD/fuzz.log" >&2
    log "fuzzing failed; the input is in $FUZZ_BUILD/artifacts (replay: $FUZZER <file>)"
    exit 1
fi
grep -E "^#[0-9]+ +DONE|stat::number_of_executed_units" "$FUZZ_BUILD/fuzz.log" >&2 || true
