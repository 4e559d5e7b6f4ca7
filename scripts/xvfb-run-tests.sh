#!/usr/bin/env bash
# Runs a command against a private virtual X server (Xvfb), so that the tests
# of the real display have a screen to open:
#
#   scripts/xvfb-run-tests.sh ctest --test-dir build --output-on-failure
#
# The server gets the first free display from :99 up (from POCKMARK_XVFB_FIRST
# when set), a 1024 x 768 screen of 24-bit colour, and goes away however the
# command ends. The command sees
# DISPLAY, SDL_AUDIODRIVER=dummy (sound takes its time, silently) and
# POCKMARK_XVFB, which lets the display tests draw on the server's desktop.
set -euo pipefail

if (($# == 0)); then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null; then
    echo "$0: Xvfb is not installed (scripts/setup.sh installs it)" >&2
    exit 2
fi

log=$(mktemp -t pockmark-xvfb-XXXXXX.log)
server=
stop_server() {
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    server=
}
trap 'stop_server; rm -f "$log"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts Xvfb on display :$1; true once its socket is there and the display's
# lock names this server (within about five seconds), false when it ended
# (the display was taken) or never got ready. Two runs started at once may
# both try a display: only the one whose server holds the lock takes it.
start_server() {
    Xvfb ":$1" -screen 0 1024x768x24 -nolisten tcp -noreset >"$log" 2>&1 &
    server=$!
    for _ in $(seq 50); do
        if [[ -S /tmp/.X11-unix/X$1 ]] && [[ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" == "$server" ]]; then
            return 0
        fi
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    stop_server
    return 1
}

number=${POCKMARK_XVFB_FIRST:-99}
until [[ ! -e /tmp/.X${number}-lock && ! -e /tmp/.X11-unix/X${number} ]] && start_server "$number"; do
    number=$((number + 1))
    if ((number > 130)); then
        echo "$0: no free display for Xvfb from :${POCKMARK_XVFB_FIRST:-99} to :130" >&2
        exit 1
    fi
done
display=":${number}"

export DISPLAY="$display"
export SDL_AUDIODRIVER=dummy
export POCKMARK_XVFB="$display"
unset XSCREENSAVER_WINDOW WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
