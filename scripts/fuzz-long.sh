#!/usr/bin/env bash
# Long fuzz run, by hand: scripts/fuzz-long.sh [minutes] [processes]
# (default 30 minutes, 4 processes). Keeps its corpus in build/fuzz/long-corpus
# (started from the committed seeds, growing from run to run) and writes any
# failing input to build/fuzz/artifacts; it goes on after a failure and
# reports them all at the end.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/fuzz-lib.sh"

MINUTES="${1:-30}"
PROCESSES="${2:-4}"

build_fuzzer

corpus="$FUZZ_BUILD/long-corpus"
artifacts="$FUZZ_BUILD/artifacts"
mkdir -p "$corpus" "$artifacts"
cp -n "$ROOT"/fuzz/vst2/corpus/* "$corpus/"

marker="$FUZZ_BUILD/long-run-start"
touch "$marker"
log "fuzzing for $MINUTES minutes with $PROCESSES processes; log in $FUZZ_BUILD/fuzz-long.log"
"$VST2_FUZZER" -fork="$PROCESSES" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time=$((MINUTES * 60)) -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" "$corpus" >"$FUZZ_BUILD/fuzz-long.log" 2>&1 || true
tail -n 5 "$FUZZ_BUILD/fuzz-long.log" >&2
failures=$(find "$artifacts" -type f -newer "$marker" | sort)
if [ -n "$failures" ]; then
    log "failing inputs (replay each with $VST2_FUZZER <file>):"
    printf '%s\n' "$failures" >&2
    exit 1
fi
log "no failures"
