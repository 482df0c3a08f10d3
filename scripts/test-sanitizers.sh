#!/usr/bin/env bash
# The test suite under sanitizers, each in a build of its own with clang:
# - AddressSanitizer + UndefinedBehaviorSanitizer (LeakSanitizer included)
#   over every ctest test but the allocation counts, which stand in for
#   malloc themselves and run in the unit stage (the tables of the shipped
#   library are not registered in a sanitized build, which has none);
# - ThreadSanitizer over the test that sets parameters, restores chunks and
#   reads displays from a second thread while audio runs.
# Any report fails the stage.
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}"
need_clang
# The render tests view the response plot as a picture.
need_packages librsvg2-bin libpng-dev

log "test suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer"
ASAN_BUILD="$ROOT/build/asan"
configure_clang "$ASAN_BUILD" "-fsanitize=address,undefined -fno-sanitize-recover=all" -DTONNERELL3_BENCH=OFF
cmake --build "$ASAN_BUILD" -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$ASAN_BUILD" --output-on-failure -j "$JOBS" -E '^(clap_)?allocation_tests$'

log "parameter threads under ThreadSanitizer"
TSAN_BUILD="$ROOT/build/tsan"
configure_clang "$TSAN_BUILD" "-fsanitize=thread" -DTONNERELL3_BENCH=OFF
cmake --build "$TSAN_BUILD" -j "$JOBS" --target threads_tests tonnerell3_vst2
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir "$TSAN_BUILD" --output-on-failure --no-tests=error -R '^Threads\.'
