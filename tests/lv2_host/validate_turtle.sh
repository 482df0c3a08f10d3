#!/usr/bin/env bash
# Validates the bundle's Turtle against the LV2 schemas Debian's lv2-dev
# installs, with sord_validate. It exits 0 even when it finds errors, so the
# verdict is read from its "Found N errors" line.
#
#   validate_turtle.sh BUNDLE_DIR [LV2_SPEC_DIR]
set -uo pipefail
bundle="$1"
specs="${2:-/usr/lib/lv2}"
schemas=("$specs"/schemas.lv2/*.ttl "$specs"/core.lv2/*.ttl "$specs"/presets.lv2/*.ttl)
for file in "${schemas[@]}" "$bundle"/manifest.ttl; do
    [ -f "$file" ] || { echo "validate_turtle.sh: missing $file" >&2; exit 1; }
done

report="$(sord_validate "${schemas[@]}" "$bundle"/*.ttl 2>&1)"
status=$?
summary="$(grep -E '^Found [0-9]+ errors' <<<"$report")"
echo "${summary:-sord_validate printed no summary}"
if [ "$status" -ne 0 ] || ! grep -qE '^Found 0 errors among' <<<"$summary"; then
    echo "$report" >&2
    exit 1
fi
