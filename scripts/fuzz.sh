#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang into build-fuzz/ and runs
# each for SECONDS (default 30), several at a time (FUZZ_JOBS, default: the
# number of processors). Fails when any target finds a crash, a leak,
# undefined behaviour, a hang or a broken expectation; the input that did it
# is kept in build-fuzz/findings/TARGET/.
#
#   bash scripts/fuzz.sh [SECONDS]
#   bash scripts/fuzz.sh --build      only builds them
#   build-fuzz/fuzz/fuzz_TARGET build-fuzz/findings/TARGET/crash-...   runs one input again
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

seconds=${1:-30}
if [[ ! "$seconds" =~ ^([1-9][0-9]*|--build)$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS | --build]" >&2
    exit 2
fi
jobs=${FUZZ_JOBS:-$(nproc)}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DPOCKMARK_FUZZ=ON -DPOCKMARK_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target pockmark-fuzz
[[ $seconds == --build ]] && exit 0

# The targets' own files (the profile and picture readers take paths) go to
# memory where it can, so that flushing them costs nothing; all go at the end.
scratch=$(mktemp -d -p /dev/shm pockmark-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target: the committed seeds are read, the inputs it finds go to
# build-fuzz/corpus/TARGET, and its log to build-fuzz/logs/TARGET.log. It runs
# in build-fuzz/logs, so that what libFuzzer writes where it runs (with -jobs,
# a fuzz-N.log per job) never lands in the repository.
run() {
    local target=$1
    local findings=$repo/build-fuzz/findings/$target
    mkdir -p "build-fuzz/corpus/$target" "$findings" build-fuzz/logs
    local status=0
    (cd build-fuzz/logs &&
        "$repo/build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
            -artifact_prefix="$findings/" "$repo/build-fuzz/corpus/$target" "$repo/fuzz/corpus/$target" \
            >"$target.log" 2>&1) || status=$?
    echo "$status" >"$scratch/$target.status"
}

targets=()
for seeds in fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
done
echo "Fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do
        wait -n || true
    done
    run "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    log=build-fuzz/logs/$target.log
    status=$(cat "$scratch/$target.status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [[ "$status" == 0 ]]; then
        printf '%-16s %12s executions, no finding\n' "$target" "${runs:-?}"
    else
        failed=1
        printf '%-16s FAILED (exit %s); the input is in build-fuzz/findings/%s/\n' "$target" "$status" "$target"
        grep -v '^#' "$log" | tail -n 40
    fi
    rmdir --ignore-fail-on-non-empty "build-fuzz/findings/$target"
done
exit "$failed"
