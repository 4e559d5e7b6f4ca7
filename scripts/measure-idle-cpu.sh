#!/usr/bin/env bash
# Measures the processor time the saver uses on a real X display (Xvfb) at
# 1920 x 1080 with sound off: it runs `pockmark /s` for a while and reads the
# program's user and system time from /proc, and the X server's beside it
# (what the program costs the server, beyond its own idle share). Usage:
#
#   scripts/measure-idle-cpu.sh [BUILD_DIR] [SECONDS]
#
# The target is under 1% of one core over a minute.
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
program="$build/pockmark"
[[ -x "$program" ]] || { echo "$0: $program is not built" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "$0: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
command -v xsetroot >/dev/null || { echo "$0: xsetroot is not installed (Debian: x11-xserver-utils)" >&2; exit 2; }

work=$(mktemp -d)
# The first display number from :90 up that no X server holds.
number=90
while [[ -e /tmp/.X${number}-lock || -e /tmp/.X11-unix/X${number} ]]; do
    number=$((number + 1))
done
display=:$number
server=
saver=
cleanup() {
    [[ -n "$saver" ]] && kill "$saver" 2>/dev/null || true
    [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 50); do [[ -S "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done
# Another server that took the number meanwhile would be measured on instead.
if ! kill -0 "$server" 2>/dev/null || [[ ! -S "/tmp/.X11-unix/X${display#:}" ]]; then
    echo "$0: display $display is taken by another X server (or Xvfb did not start); not measuring" >&2
    server=
    exit 1
fi
# A desktop of colour, not Xvfb's black, on which the wipe would change nothing
# (kept, since the server does not reset when xsetroot leaves).
xsetroot -display "$display" -solid '#008080'

DISPLAY=$display SDL_AUDIODRIVER=dummy POCKMARK_WINDIR="$work" XDG_RUNTIME_DIR="$work" "$program" /s &
saver=$!
sleep 2   # start-up is not idle time
ticks_per_second=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
program0=$(ticks "$saver"); server0=$(ticks "$server")
sleep "$seconds"
program1=$(ticks "$saver"); server1=$(ticks "$server")
awk -v p=$((program1 - program0)) -v x=$((server1 - server0)) -v hz="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "pockmark /s at 1920x1080, sound off, in %d s: the program %.2f s of processor time (%.2f%% of one core), the X server %.2f s (%.2f%%)\n", s, p / hz, 100 * p / hz / s, x / hz, 100 * x / hz / s }'
