#!/usr/bin/env bash
# Runs every test: builds what it needs (installing prerequisites), then each
# stage in turn. A stage may be picked by name: scripts/test.sh unit wine ...
source "$(dirname "$0")/lib.sh"

STAGES=(unit wine arm sanitizers fuzz real-hosts realtime package web debian13 debian11)
[ $# -gt 0 ] && STAGES=("$@")

failed=()
for stage in "${STAGES[@]}"; do
    log "test stage: $stage"
    if ! bash "$ROOT/scripts/test-$stage.sh"; then
        failed+=("$stage")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    log "FAILED stages: ${failed[*]}"
    echo "stages: $((${#STAGES[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
    exit 1
fi
log "all test stages passed: ${STAGES[*]}"
echo "stages: ${#STAGES[@]} passed, 0 failed"
