#!/usr/bin/env bash
# Sets everything up, builds, and runs the saver: full screen on the display
# when there is one; otherwise headless for a few seconds of virtual time,
# leaving screenshots in shots/ to look at. Arguments go to the program
# (default /s, the saver; /c opens the configuration dialog).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${POCKMARK_DISPLAY:-}" ]]; then
    exec build/pockmark "${@:-/s}"
fi

mkdir -p shots
script=$(mktemp)
trap 'rm -f "$script"' EXIT
if [[ "${1:-/s}" =~ ^[/-]?[sS]$ ]]; then
    cat >"$script" <<'SCRIPT'
# Five holes, the wipe, and a key press that ends the saver.
0 shot 0-desktop
1100 shot 1-first-hole
5100 shot 2-five-holes
6100 shot 3-after-the-wipe
6500 key Space
SCRIPT
else
    cat >"$script" <<'SCRIPT'
# The configuration dialog, left with Escape (nothing is written).
500 shot configure
1000 key Escape
SCRIPT
fi
echo "No display here: running it headless (POCKMARK_DISPLAY=headless:800x600)."
POCKMARK_DISPLAY=${POCKMARK_DISPLAY:-headless:800x600} POCKMARK_INPUT="$script" POCKMARK_SHOT="$PWD/shots" \
    build/pockmark "${@:-/s}" && status=0 || status=$?
echo "It ended with exit code $status; its screenshots are in $PWD/shots/."
exit "$status"
