#!/usr/bin/env bash
# Sets everything up and builds, each build on every core: the program as it
# ships (build/), under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), and the fuzz targets (build-fuzz/). The suite of build/ and
# the quick checks start as soon as it is built, beside the other builds (run
# below their priority); the README's commands and Wine follow once that
# suite is done, beside the rest. Each run goes into a log of its own in
# build/test-logs/, shown when it fails:
#   - the whole test suite in both builds, each under a private X server;
#   - each fuzz target for a short while (FUZZ_SECONDS, default 10; CI fuzzes
#     longer after this command);
#   - the checks of what a user and a packager meet: the install, several
#     monitors, the README's commands in the README's order;
#   - the Win32 screen savers under Wine, whenever mingw-w64 and Wine are
#     installed (scripts/win32-setup.sh installs them), 32-bit too with wine32.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The README's Xvfb walk-through takes display :99; the test servers start above it.
export POCKMARK_XVFB_FIRST=100
jobs=$(nproc)
# Each run's log stays in build/test-logs/ for a look afterwards.
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
names=()
pids=()
# Starts a run beside the others: its name, then its command. The log ends
# with the run's time.
beside() {
    local name=$1
    shift
    (
        start=$SECONDS
        status=0
        "$@" || status=$?
        echo "ran for $((SECONDS - start)) s"
        exit "$status"
    ) >"$logs/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
}
# Whether the Win32 saver of an architecture can be built and run here: its
# compiler, and Wine (wine32 for i686).
win32_runs() {
    case $1 in
        x86_64) command -v x86_64-w64-mingw32-g++ >/dev/null && command -v wine >/dev/null ;;
        i686) command -v i686-w64-mingw32-g++ >/dev/null &&
            dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "ok installed" ;;
    esac
}

# The output of each failed test in a ctest log (GoogleTest's lines from
# "[ RUN" to "[  FAILED"), so that a failure far up a long log is seen.
failed_tests() {
    awk '/^\[ RUN      \]/ { block = ""; inside = 1 }
         inside { block = block $0 "\n" }
         /^\[       OK \]/ { inside = 0 }
         /^\[  FAILED  \]/ && inside { printf "%s", block; inside = 0 }' "$1" | head -n 400
}

# Waits for run i and says how it went; a failure shows the end of its log.
failed=0
finish() {
    local i=$1
    if wait "${pids[$i]}"; then
        # ctest's count of tests where the run has one, else its last line
        # before the time.
        summary=$(grep -E '^[0-9]+% tests passed' "$logs/${names[$i]}.log" | tail -n 1 || true)
        echo "test.sh: ${names[$i]}: passed (${summary:-$(tail -n 2 "$logs/${names[$i]}.log" | head -n 1)}), $(tail -n 1 "$logs/${names[$i]}.log")"
    else
        echo "test.sh: ${names[$i]}: FAILED; what its failed tests printed, then the end of its log:" >&2
        failed_tests "$logs/${names[$i]}.log" >&2
        tail -n 60 "$logs/${names[$i]}.log" >&2
        failed=1
    fi
}

beside tests bash scripts/xvfb-run-tests.sh ctest --test-dir build --output-on-failure -j "$jobs"
beside install bash scripts/check-install.sh build
beside multihead bash scripts/xvfb-run-tests.sh bash scripts/check-multihead.sh build
# Meanwhile the other builds, below the suite's priority so that its waits
# for the display are not starved; a failed build fails the command after the
# runs.
built=0
{ nice -n 10 bash scripts/setup.sh --sanitize && nice -n 10 bash scripts/fuzz.sh --build; } || built=$?
# The README's builds and Wine once the suite of build/ is done, for the same reason.
finish 0
beside readme nice -n 10 bash scripts/check-readme.sh
# The 64-bit and the 32-bit Win32 savers side by side, each under its own
# X server and Wine prefix, at the sanitized suite's priority: a Wine starved
# of the processor makes the saver's steps run into their time limits.
for arch in x86_64 i686; do
    if win32_runs "$arch"; then beside "win32-$arch" bash scripts/win32-test.sh "$arch"; fi
done
if ((built == 0)); then
    beside sanitized-tests bash scripts/xvfb-run-tests.sh ctest --test-dir build-asan --output-on-failure -j "$jobs"
    beside fuzz env FUZZ_JOBS=4 nice -n 10 bash scripts/fuzz.sh "${FUZZ_SECONDS:-10}"
fi
for i in "${!pids[@]}"; do
    ((i == 0)) || finish "$i"
done
echo "test.sh: the logs of the runs are in $logs/; the command took $((SECONDS / 60)) min $((SECONDS % 60)) s"
if ((built != 0)); then
    echo "test.sh: the sanitizer or fuzz build FAILED (exit code $built)" >&2
    failed=1
fi
exit "$failed"
