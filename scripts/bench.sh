#!/usr/bin/env bash
# Builds the Release tree in build/linux, the one scripts/build.sh makes
# (installing Google Benchmark through apt-get when missing), and runs the
# benchmarks: Tonnerell3's per-frame cost through its AEffect record, its
# floor (the mandated library calls alone) on the same audio, and the targets
# checked on that run.
# Not part of the tests; takes about five minutes. Arguments pass to Google
# Benchmark and replace the default of two repetitions of 0.3 s per case
# (the summary keeps each case's fastest run), for example
#   scripts/bench.sh --benchmark_filter='/512/'
#   scripts/bench.sh --benchmark_repetitions=5 --benchmark_out=bench.json --benchmark_out_format=json
# The figures go to build/linux/bench/results.json as well.
# On a shared machine, pin it to one core: taskset -c 14 scripts/bench.sh
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}"

configure_and_build "$ROOT/build/linux"
log "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
[ $# -eq 0 ] && set -- --benchmark_min_time=0.3 --benchmark_repetitions=2
# Every run also leaves its figures as JSON for scripts (each effect case
# with its ratio to the floor and, where it has a target, ratio_limit),
# unless the arguments name their own --benchmark_out.
case " $* " in
*" --benchmark_out="*) ;;
*) set -- "$@" --benchmark_out="$ROOT/build/linux/bench/results.json" --benchmark_out_format=json ;;
esac
"$ROOT/build/linux/bench/tonnerell3_bench" "$@"
