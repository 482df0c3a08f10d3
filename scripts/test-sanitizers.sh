#!/usr/bin/env bash
# The test suite under sanitizers, each in a build of its own with clang:
# - AddressSanitizer + UndefinedBehaviorSanitizer (LeakSanitizer included)
#   over every ctest test but two that run in the unit stage: the allocation
#   count, which stands in for malloc itself, and the export and import
#   tables of the shipped library, which a sanitized build does not have;
# - ThreadSanitizer over the test that sets parameters, restores chunks and
#   reads displays from a second thread while audio runs.
# Any report fails the stage.
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}" clang libclang-rt-14-dev llvm

# configure_sanitized DIR FLAGS: clang build of the tests with FLAGS
# everywhere. Warnings are gated by the gcc builds.
configure_sanitized() {
    cmake -S "$ROOT" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="$2 -fno-omit-frame-pointer" -DTONNERELL3_BENCH=OFF -DTONNERELL3_WERROR=OFF >/dev/null
}

log "test suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer"
ASAN_BUILD="$ROOT/build/asan"
configure_sanitized "$ASAN_BUILD" "-fsanitize=address,undefined -fno-sanitize-recover=all"
cmake --build "$ASAN_BUILD" -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$ASAN_BUILD" --output-on-failure -j "$JOBS" -E '^allocation_tests$|^binary_tables\.'

log "parameter threads under ThreadSanitizer"
TSAN_BUILD="$ROOT/build/tsan"
configure_sanitized "$TSAN_BUILD" "-fsanitize=thread"
cmake --build "$TSAN_BUILD" -j "$JOBS" --target threads_tests tonnerell3_plugin
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir "$TSAN_BUILD" --output-on-failure -R '^Threads\.'
