#!/usr/bin/env bash
# Takes the README's screenshots of configuration on a real desktop: a
# private Xvfb with openbox and a clock, `pockmark /c` with "Set Password..."
# and its Help open, each dialog a window of its own; then the configuration
# dialog alone at Xft.dpi 192, where every pixel is a 2 x 2 block.
#
# Usage: scripts/make-desktop-screenshots.sh BUILD_DIR
# Needs Xvfb, openbox, xdotool, xclock (x11-apps), xwd and convert (imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: scripts/make-desktop-screenshots.sh BUILD_DIR}
program="$build/pockmark"
for tool in Xvfb openbox xdotool xclock xwd convert; do
    command -v "$tool" >/dev/null || { echo "make-desktop-screenshots: $tool is not installed" >&2; exit 1; }
done
[[ -x "$program" ]] || { echo "make-desktop-screenshots: no program at $program" >&2; exit 1; }
out=docs/screenshots
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((150 + RANDOM % 50))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display SDL_AUDIODRIVER=dummy POCKMARK_WINDIR="$work/windows" XDG_RUNTIME_DIR="$work"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xsetroot -solid '#3a6ea5' 2>/dev/null || true
openbox >/dev/null 2>&1 &
pids+=($!)
xclock -geometry 180x180+820+40 -update 1 >/dev/null 2>&1 &
pids+=($!)
mkdir -p "$POCKMARK_WINDIR"
printf '[ScreenSaver.Pockmark]\nPWProtected=1\n' >"$POCKMARK_WINDIR/control.ini"
sleep 1

shot() { xwd -root -silent | convert xwd:- "$out/$1"; echo "wrote $out/$1"; }

"$program" /c &
saver=$!
sleep 1.5
xdotool key --delay 150 Tab Tab Tab space
sleep 1
xdotool search --name "Change Password" windowmove 330 260
sleep 0.5
xdotool key alt+h
sleep 1
xdotool search --name "Help - control.hlp" windowmove 400 30
sleep 0.8
shot desktop-dialogs.png
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Escape
wait "$saver" || true

echo 'Xft.dpi: 192' | xrdb -merge 2>/dev/null || { echo "make-desktop-screenshots: xrdb is needed for the scaled shot" >&2; exit 1; }
"$program" /c &
saver=$!
sleep 1.5
shot desktop-scaled.png
xdotool key Escape
wait "$saver" || true
