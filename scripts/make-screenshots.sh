#!/usr/bin/env bash
# Regenerates the screenshots in docs/screenshots/ from a build of Pockmark:
# each mode's section below runs the real program headless on a 640 x 480
# screen, in a Windows directory of its own, with an input script whose
# "shot" lines take the pictures.
#
# Usage: scripts/make-screenshots.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: scripts/make-screenshots.sh BUILD_DIR}
program="$build/pockmark"
if [[ ! -x "$program" ]]; then
    echo "make-screenshots: no program at $program; build the pockmark target first" >&2
    exit 1
fi
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shoot RUN COMMAND-LINE CONTROL-INI SCRIPT SHOT...
# Runs the program once and copies the named shots to docs/screenshots/.
# The settings of the caller's environment are left out, so that the
# pictures depend on this script alone.
shoot() {
    local run=$1 commandLine=$2 ini=$3 script=$4
    shift 4
    local dir="$work/$run"
    mkdir -p "$dir/windows" "$dir/runtime" "$dir/shots"
    printf '%s' "$ini" >"$dir/windows/control.ini"
    printf '%s' "$script" >"$dir/script.txt"
    local status=0
    # The command line is split into the program's arguments on purpose.
    # shellcheck disable=SC2086
    env -u POCKMARK_DESKTOP -u POCKMARK_TRACE -u POCKMARK_PENWINDOWS -u POCKMARK_LIMIT_MS \
        POCKMARK_DISPLAY=headless:640x480 POCKMARK_TICKS=1 POCKMARK_WINDIR="$dir/windows" \
        XDG_RUNTIME_DIR="$dir/runtime" POCKMARK_INPUT="$dir/script.txt" POCKMARK_SHOT="$dir/shots" \
        "$program" $commandLine || status=$?
    # The saver ends with 0, a configuration dialog with 1.
    if ((status > 1)); then
        echo "make-screenshots: the $run run ended with exit code $status" >&2
        exit 1
    fi
    local shot
    for shot in "$@"; do
        cp "$dir/shots/$shot.png" "$out/$shot.png"
        echo "$out/$shot.png"
    done
}

# ---------------------------------------------------------------------------
# Saver mode
#
# Password protection is on and no password is stored, so any typed text is
# wrong. Four holes by 4100 ms; a key brings up the prompt, six masked
# characters go in, Return brings the notice over the prompt. The notice's OK
# ends both, and the next key's prompt with an empty field lets the saver go.
shoot saver /s "[ScreenSaver.Pockmark]
PWProtected=1
" "4100 shot holes
4200 key Space
4300 text secret
4400 shot prompt
4500 key Return
4600 shot notice
4700 key Return
4800 key Space
4900 key Return
" holes prompt notice

# ---------------------------------------------------------------------------
# Configuration mode
#
# The configuration dialog with seven holes, sound and protection on; the
# change-password dialog over it, first with no password stored (set mode,
# both copies typed), then with one stored (change mode, the old password
# typed, which opens the other two fields); and the help window that F1 opens
# over the change-password dialog, closed again with Escape.
settings="[ScreenSaver.Pockmark]
Max_Bullets=7
Sound=1
PWProtected=1
"
shoot configure /c "$settings" "100 shot configure
200 item 2
" configure
shoot set-password /c "$settings" "100 item 112
200 text secret
300 key Tab
400 text secret
500 shot set-password
600 key Escape
700 item 2
" set-password
shoot change-password /c "$settings" "100 item 112
200 text secret
300 key Tab
400 text secret
500 key Return
600 item 112
700 text secret
800 shot change-password
900 key Escape
1000 item 2
" change-password
shoot help /c "$settings" "100 item 112
200 key F1
300 shot help
400 key Escape
500 item 2
600 item 2
" help
