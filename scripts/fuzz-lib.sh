# Build of the libFuzzer targets, shared by test-fuzz.sh and fuzz-long.sh
# (sourced after lib.sh, not run).

FUZZ_BUILD="$ROOT/build/fuzz"
VST2_FUZZER="$FUZZ_BUILD/fuzz/tonnerell3_vst2_fuzzer"
LV2_FUZZER="$FUZZ_BUILD/fuzz/tonnerell3_lv2_fuzzer"
VST3_FUZZER="$FUZZ_BUILD/fuzz/tonnerell3_vst3_fuzzer"
CLAP_FUZZER="$FUZZ_BUILD/fuzz/tonnerell3_clap_fuzzer"

# Builds the fuzzers and the plug-ins they load (VST 2.4, LV2, VST3 and CLAP), all
# instrumented for coverage, AddressSanitizer and UndefinedBehaviorSanitizer.
build_fuzzer() {
    need_packages cmake ninja-build pkg-config lv2-dev dpf-source
    need_clang
    configure_clang "$FUZZ_BUILD" "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
        -DTONNERELL3_FUZZ=ON -DTONNERELL3_TESTS=OFF -DTONNERELL3_HOST=OFF -DTONNERELL3_BENCH=OFF
    cmake --build "$FUZZ_BUILD" -j "$JOBS" --target tonnerell3_vst2_fuzzer tonnerell3_lv2_fuzzer tonnerell3_vst3_fuzzer \
        tonnerell3_clap_fuzzer
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
