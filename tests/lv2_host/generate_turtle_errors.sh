#!/usr/bin/env bash
# generate_turtle, the build's writer of the bundle's Turtle, fails loudly
# when it cannot write: exit 1 and a message naming the file, for a missing
# bundle folder, a file in the folder's place, and each of the three files
# refusing its bytes (a link to /dev/full: it opens, but no write lands).
# A folder that takes them gets all three, not empty, and exit 0.
#
#   generate_turtle_errors.sh GENERATE_TURTLE
set -uo pipefail
tool="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect_failure WHAT BUNDLE_DIR FILE: exit 1, and the message names FILE.
expect_failure() {
    local what="$1" dir="$2" file="$3" message status
    message="$("$tool" "$dir" Tonnerell3.so 2>&1 >/dev/null)"
    status=$?
    if [ "$status" -ne 1 ]; then
        echo "FAIL $what: exit $status, expected 1" >&2
        failures=$((failures + 1))
    elif [ "$message" != "generate_turtle: cannot write $dir/$file" ]; then
        echo "FAIL $what: message '$message'" >&2
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

expect_failure "missing bundle folder" "$scratch/missing" manifest.ttl
touch "$scratch/plain-file"
expect_failure "a file in the folder's place" "$scratch/plain-file" manifest.ttl
for file in manifest.ttl Tonnerell3.ttl presets.ttl; do
    mkdir -p "$scratch/full-$file"
    ln -s /dev/full "$scratch/full-$file/$file"
    expect_failure "$file cannot take its bytes" "$scratch/full-$file" "$file"
done

mkdir "$scratch/good"
if "$tool" "$scratch/good" Tonnerell3.so && [ -s "$scratch/good/manifest.ttl" ] &&
    [ -s "$scratch/good/Tonnerell3.ttl" ] && [ -s "$scratch/good/presets.ttl" ]; then
    echo "ok   a writable folder gets all three files"
else
    echo "FAIL a writable folder did not get all three files" >&2
    failures=$((failures + 1))
fi

passed=$((6 - failures))
echo "generate_turtle: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
