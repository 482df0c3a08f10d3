#!/usr/bin/env bash
# Native tests of the Linux build: the DSP alone, and the built plug-in driven
# through its entry and AEffect record.
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}"
# The render tests view the response plot as a picture.
need_packages librsvg2-bin libpng-dev
configure_and_build "$ROOT/build/linux"
ctest --test-dir "$ROOT/build/linux" --output-on-failure -j "$JOBS"

# The chunk path and instance lifecycle leak nothing, under valgrind.
need_packages valgrind
export TONNERELL3_PLUGIN="$ROOT/build/linux/shells/vst2/Tonnerell3.so"
export TONNERELL3_VST3_MODULE="$ROOT/build/linux/shells/vst3/Tonnerell3.vst3/Contents/x86_64-linux/Tonnerell3.so"

# leak_check TEST_PROGRAM GTEST_FILTER: fails on any definite or indirect leak.
leak_check() {
    valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
        --error-exitcode=1 "$1" --gtest_brief=1 --gtest_filter="$2"
}

log "leak check of the chunk and lifecycle tests under valgrind"
leak_check "$ROOT/build/linux/tests/host_tests" 'Chunk.*:EntryTest.*:Parameters.*:ProgramName.*'
log "leak check of the VST3 module's instances and states under valgrind"
leak_check "$ROOT/build/linux/tests/vst3_host/vst3_host_tests" 'Factory.*:Instance.*:State.*:Module.*'
