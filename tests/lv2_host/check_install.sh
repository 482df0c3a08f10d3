#!/usr/bin/env bash
# Installs the LV2 component of the build into a scratch prefix and checks
# that hosts find the bundle there: under lib/lv2 (the literal folder LV2
# hosts search, not a multiarch library folder), complete and described.
#
#   check_install.sh BUILD_DIR LV2_HOST_TESTS
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"
build="$1" tests="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" --component lv2 >/dev/null
bundle="$prefix/lib/lv2/Tonnerell3.lv2"
for file in manifest.ttl Tonnerell3.ttl presets.ttl Tonnerell3.so; do
    [ -f "$bundle/$file" ] || { echo "check_install.sh: $bundle/$file not installed" >&2; exit 1; }
done
[ -x "$bundle/Tonnerell3.so" ] || { echo "check_install.sh: the shared object is not executable" >&2; exit 1; }
LV2_PATH="$prefix/lib/lv2" gtest_filtered 'Lv2Description.*' "$tests" --gtest_brief=1
echo "installed bundle in lib/lv2 found and described"
