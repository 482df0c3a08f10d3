# Build of the libFuzzer target, shared by test-fuzz.sh and fuzz-long.sh
# (sourced after lib.sh, not run).

FUZZ_PACKAGES=(cmake ninja-build clang libclang-rt-14-dev llvm)
FUZZ_BUILD="$ROOT/build/fuzz"
FUZZER="$FUZZ_BUILD/fuzz/tonnerell3_fuzzer"

# Builds the fuzzer and the plug-in it loads, both instrumented for
# coverage, AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are
# gated by the gcc builds; clang may add some of its own here.
build_fuzzer() {
    need_packages "${FUZZ_PACKAGES[@]}"
    cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        -DTONNERELL3_FUZZ=ON -DTONNERELL3_TESTS=OFF -DTONNERELL3_HOST=OFF -DTONNERELL3_BENCH=OFF \
        -DTONNERELL3_WERROR=OFF >/dev/null
    cmake --build "$FUZZ_BUILD" -j "$JOBS" --target tonnerell3_fuzzer
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
