#!/usr/bin/env bash
# Native tests of the Linux build: the DSP alone, and the built plug-in driven
# through its entry and AEffect record. The suite runs twice: as this
# processor makes glibc run, and with glibc's FMA code switched off (the
# library path of older processors and some virtual machines, whose sin,
# asin, tan and pow differ in the last place): the effect stays bit-exact to
# the model on both.
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}"
# The render tests view the response plot as a picture.
need_packages librsvg2-bin libpng-dev
configure_and_build "$ROOT/build/linux"
ctest --test-dir "$ROOT/build/linux" --output-on-failure -j "$JOBS"
log "the suite again under GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA"
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ctest --test-dir "$ROOT/build/linux" --output-on-failure -j "$JOBS"

# The chunk path and instance lifecycle leak nothing, under valgrind.
need_packages valgrind
TONNERELL3_PLUGIN="$(vst2_library "$ROOT/build/linux")"
TONNERELL3_VST3_MODULE="$(vst3_module "$ROOT/build/linux")"
TONNERELL3_CLAP_MODULE="$(clap_module "$ROOT/build/linux")"
export TONNERELL3_PLUGIN TONNERELL3_VST3_MODULE TONNERELL3_CLAP_MODULE

# leak_check TEST_PROGRAM GTEST_FILTER: fails on any definite or indirect leak.
leak_check() {
    gtest_filtered "$2" valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite,indirect --error-exitcode=1 "$1" --gtest_brief=1
}

log "leak check of the chunk and lifecycle tests under valgrind"
leak_check "$ROOT/build/linux/tests/vst2_host/vst2_host_tests" 'Chunk.*:EntryTest.*:Vst2Parameters.*:ProgramName.*'
log "leak check of the VST3 module's instances and states under valgrind"
leak_check "$ROOT/build/linux/tests/vst3_host/vst3_host_tests" 'Factory.*:Instance.*:Vst3State.*:Vst3Module.*'
log "leak check of the CLAP module's instances, states and reloads under valgrind"
leak_check "$ROOT/build/linux/tests/clap_host/clap_host_tests" 'ClapModule.*:ClapState.*:ClapMisuse.*'
