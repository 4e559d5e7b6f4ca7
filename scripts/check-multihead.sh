#!/usr/bin/env bash
# Checks that the saver covers every monitor of a Xinerama server whose RandR
# reports only the first head:
#
#   scripts/xvfb-run-tests.sh scripts/check-multihead.sh [BUILD_DIR]
#
# On the X display of DISPLAY (Xvfb, say) it starts Xephyr with two 640 x 480
# heads side by side (a 1280 x 480 root window), runs `pockmark /s` there and
# asks the server how large the saver's window is.
set -euo pipefail
build=${1:-build}
program="$build/pockmark"
[[ -x "$program" ]] || { echo "$0: $program is not built" >&2; exit 2; }
[[ -n "${DISPLAY:-}" ]] || { echo "$0: needs an X display for Xephyr (run it under scripts/xvfb-run-tests.sh)" >&2; exit 2; }
command -v Xephyr >/dev/null || { echo "$0: Xephyr is not installed (scripts/setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d)
server=
saver=
cleanup() {
    [[ -n "$saver" ]] && kill "$saver" 2>/dev/null
    [[ -n "$server" ]] && kill "$server" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The first free display from :150 up; Xephyr ends at once when it was taken meanwhile.
number=150
until [[ ! -e /tmp/.X${number}-lock && ! -e /tmp/.X11-unix/X${number} ]] && {
    Xephyr ":$number" +xinerama -screen 640x480 -screen 640x480 -nolisten tcp -noreset >"$work/xephyr.log" 2>&1 &
    server=$!
    for _ in $(seq 50); do
        [[ -S /tmp/.X11-unix/X$number ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    [[ -S /tmp/.X11-unix/X$number ]] && kill -0 "$server" 2>/dev/null
}; do
    [[ -n "$server" ]] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; server=; }
    number=$((number + 1))
    ((number < 180)) || { echo "$0: no free display for Xephyr" >&2; exit 1; }
done
display=:$number
heads=$(DISPLAY=$display xdpyinfo -ext XINERAMA | grep -c "head #") || true
[[ "$heads" == 2 ]] || { echo "$0: Xephyr shows $heads Xinerama heads, not 2" >&2; exit 1; }

DISPLAY=$display SDL_AUDIODRIVER=dummy POCKMARK_WINDIR="$work" XDG_RUNTIME_DIR="$work" "$program" /s 2>"$work/saver.log" &
saver=$!
size=
for _ in $(seq 100); do
    size=$(DISPLAY=$display xwininfo -root -tree | sed -n 's/.*"Pockmark": ("pockmark" "pockmark")  *\([0-9]*x[0-9]*\)+.*/\1/p' | head -1)
    [[ -n "$size" ]] && break
    sleep 0.1
done
if [[ "$size" != 1280x480 ]]; then
    echo "$0: the saver's window is ${size:-not there}, not 1280x480 over both heads" >&2
    cat "$work/saver.log" >&2
    exit 1
fi
echo "check-multihead: the saver covers both Xinerama heads (1280x480) where RandR names one"
