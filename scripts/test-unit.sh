#!/usr/bin/env bash
# Native tests of the Linux build: the DSP alone, and the built plug-in driven
# through its entry and AEffect record.
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}"
configure_and_build "$ROOT/build/linux"
ctest --test-dir "$ROOT/build/linux" --output-on-failure -j "$JOBS"
