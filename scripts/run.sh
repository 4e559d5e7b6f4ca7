#!/usr/bin/env bash
# Sets everything up, builds the program, and runs the saver: full screen on
# the display when there is one; otherwise headless for a few seconds of
# virtual time, leaving screenshots in shots/ to look at. Arguments go to the
# program (default /s, the saver; /c opens the configuration dialog).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the run, the install and the README's look at holes need: the
# program, its help file and icons, and pockmark-shoot; not the tests.
bash scripts/setup.sh --run pockmark pockmark-icon-png pockmark-shoot

saver=0
[[ "${1:-/s}" =~ ^[/-]?[sS]$ ]] && saver=1
# What the run ends with when all went well: 0 from the saver, 1 from the
# configuration dialog (its result whether OK or Cancel was pressed).
normal=$((saver ? 0 : 1))
report() {
    local status=$1
    if ((status == normal && saver)); then
        echo "The saver ended normally (exit code 0)."
    elif ((status == normal)); then
        echo "The configuration dialog ended normally (exit code 1, its result for OK and Cancel alike)."
    else
        echo "It failed: exit code $status." >&2
    fi
}

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${POCKMARK_DISPLAY:-}" ]]; then
    build/pockmark "${@:-/s}" && status=0 || status=$?
    report "$status"
    exit "$status"
fi

mkdir -p shots
# The saver runs the README's example script; the dialog is left with Escape
# (nothing is written).
script=docs/example-script.txt
if ((!saver)); then
    script=$(mktemp)
    trap 'rm -f "$script"' EXIT
    printf '500 shot configure\n1000 key Escape\n' >"$script"
fi
echo "No display here: running it headless (POCKMARK_DISPLAY=headless:800x600)."
POCKMARK_DISPLAY=${POCKMARK_DISPLAY:-headless:800x600} POCKMARK_INPUT="$script" POCKMARK_SHOT="$PWD/shots" \
    build/pockmark "${@:-/s}" && status=0 || status=$?
report "$status"
echo "Its screenshots are in $PWD/shots/."
exit "$status"
