#!/usr/bin/env bash
# Sets everything up, then builds and runs the whole test suite twice: as it
# ships, and under AddressSanitizer and UndefinedBehaviorSanitizer; then runs
# each fuzz target for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/setup.sh --sanitize

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)
# Under a private virtual X server, so that the tests of the real display run too.
bash scripts/xvfb-run-tests.sh ctest --test-dir build --output-on-failure -j "$jobs"
bash scripts/xvfb-run-tests.sh ctest --test-dir build-asan --output-on-failure -j "$jobs"
bash scripts/fuzz.sh 30
# What a user and a packager meet: the install, several monitors, the README's commands.
bash scripts/check-install.sh build
bash scripts/xvfb-run-tests.sh bash scripts/check-multihead.sh build
bash scripts/check-readme.sh
# The Win32 screen saver under Wine, whenever mingw-w64 and Wine are installed
# (scripts/win32-setup.sh installs them).
if command -v x86_64-w64-mingw32-g++ >/dev/null && command -v wine >/dev/null; then bash scripts/win32-test.sh; fi
if command -v i686-w64-mingw32-g++ >/dev/null && dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "ok installed"; then
    bash scripts/win32-test.sh i686
fi
