#!/usr/bin/env bash
# Starts eight copies of the xscreensaver hack at once, as xscreensaver does on
# eight monitors, ROUNDS times, headless; each copy has holes of its own and
# must end with exit code 0 having read them, not another copy's:
#
#   scripts/check-hack-copies.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-1000}
hack="$build/generated/pockmark-hack"
[[ -x "$hack" ]] || { echo "$0: $hack is not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime"
printf '200 key Space\n' >"$work/script.txt"
export POCKMARK_DISPLAY=headless:320x240 POCKMARK_INPUT="$work/script.txt" POCKMARK_WINDIR="$work/user"
export XDG_RUNTIME_DIR="$work/runtime"
failures=0
start=$SECONDS
for ((round = 1; round <= rounds; round++)); do
    pids=()
    for copy in 1 2 3 4 5 6 7 8; do
        POCKMARK_TRACE="$work/trace-$copy" "$hack" --root --holes "$copy" --window-id "$((0x400000 + copy))" \
            2>"$work/errors-$copy" &
        pids+=($!)
    done
    for copy in 1 2 3 4 5 6 7 8; do
        status=0
        wait "${pids[copy - 1]}" || status=$?
        if ((status != 0)) || ! grep -qF "\"Max_Bullets\", 5, \"control.ini\") = $copy" "$work/trace-$copy"; then
            failures=$((failures + 1))
            echo "round $round, copy $copy: exit code $status; $(head -c 300 "$work/errors-$copy")" >&2
        fi
    done
done
left=$(find "$work/runtime" -maxdepth 1 -name 'pockmark-hack.*' | wc -l)
echo "check-hack-copies: $((rounds * 8)) copies in $rounds rounds of 8 at once, $failures failed," \
     "$left folders left behind, $((SECONDS - start)) s"
((failures == 0 && left == 0))
