#!/usr/bin/env bash
# Measures the saver on a real X display (a private Xvfb), beside two of
# xscreensaver's hacks that draw on the desktop, decayscreen and distort,
# in the same run:
#
#   - processor time over SECONDS (default 60) of each program, sound off,
#     default settings, and the X server's time beyond what it uses idle;
#   - for the saver: process start to its first frame, a pointer move to its
#     window being gone (between holes, and during a paced wipe), and peak
#     memory. Five runs each; the median is shown.
#   - then the same saver as a native Wayland client on a headless sway of
#     its own (as an ordinary user made for it when run as root): processor
#     time and sway's beyond its idle share, process start to the first
#     frame committed (from WAYLAND_DEBUG's times), and a key typed through
#     the compositor to the program being gone (wtype's own start-up
#     included). Skipped, saying so, where sway or wtype is missing.
#
# Usage: scripts/measure-display.sh [BUILD_DIR] [SECONDS] [WIDTHxHEIGHT...]
# (sizes default to 1920x1080 and 3840x2160). The server takes the first free
# display number from :90; POCKMARK_MEASURE_DISPLAY=N asks for :N, and a
# display number that is taken is refused.
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160)
program="$build/pockmark"
watch="$build/pockmark-watch"
hacks=/usr/libexec/xscreensaver
[[ -x "$program" ]] || { echo "$0: $program is not built" >&2; exit 2; }
[[ -x "$watch" ]] || { echo "$0: $watch is not built (it needs libxdamage-dev)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "$0: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
command -v xsetroot >/dev/null || { echo "$0: xsetroot is not installed (Debian: x11-xserver-utils)" >&2; exit 2; }
for hack in decayscreen distort; do
    [[ -x "$hacks/$hack" ]] || { echo "$0: $hacks/$hack is missing (Debian: xscreensaver-data, xscreensaver-data-extra)" >&2; exit 2; }
done

taken() { [[ -e "/tmp/.X11-unix/X$1" || -e "/tmp/.X$1-lock" ]]; }
if [[ -n "${POCKMARK_MEASURE_DISPLAY:-}" ]]; then
    number=$POCKMARK_MEASURE_DISPLAY
    [[ "$number" =~ ^[0-9]+$ ]] || { echo "$0: POCKMARK_MEASURE_DISPLAY must be a display number" >&2; exit 2; }
    ! taken "$number" || { echo "$0: display :$number is taken" >&2; exit 2; }
else
    number=90
    while taken "$number"; do
        ((++number <= 120)) || { echo "$0: no free display from :90 to :120" >&2; exit 2; }
    done
fi
display=:$number

work=$(mktemp -d)
server=
client=
cleanup() {
    [[ -n "$client" ]] && kill "$client" 2>/dev/null || true
    [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy POCKMARK_WINDIR="$work" XDG_RUNTIME_DIR="$work" HOME="$work"
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
percent() { awk -v t="$1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }

# CPU of "$@" over the measuring time, and the server's beyond its idle share.
measure() {
    "$@" >/dev/null 2>&1 &
    client=$!
    sleep 2   # start-up is not steady running
    local p0 s0 p1 s1
    p0=$(ticks "$client"); s0=$(ticks "$server")
    sleep "$seconds"
    p1=$(ticks "$client"); s1=$(ticks "$server")
    kill "$client"; wait "$client" 2>/dev/null || true; client=
    echo "$(percent $((p1 - p0)) "$seconds") $(percent $((s1 - s0)) "$seconds")"
}

# The median of one figure over five watched runs; $1 names it, $2 is --move-at.
watched() {
    for _ in 1 2 3 4 5; do "$watch" --move-at "$2" -- "$program" /s; done >"$work/watch.txt"
    grep "^$1 " "$work/watch.txt" | cut -d' ' -f2 | median
}

rows=()
for size in "${sizes[@]}"; do
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    server=$!
    for _ in $(seq 50); do [[ -S "/tmp/.X11-unix/X$number" ]] && break; sleep 0.1; done
    # A desktop of colour, not Xvfb's black: on black the wipe's black-out
    # and restore would change nothing, and the saver would show no frames.
    xsetroot -display "$display" -solid '#008080'
    sleep 1
    i0=$(ticks "$server"); sleep 10; i1=$(ticks "$server")
    idle=$(percent $((i1 - i0)) 10)
    extra() { awk -v s="$1" -v i="$idle" 'BEGIN { e = s - i; printf "%.2f", e < 0 ? 0 : e }'; }
    for name in pockmark decayscreen distort; do
        case $name in
        pockmark) read -r cpu x < <(measure "$program" /s) ;;
        *) read -r cpu x < <(measure "$hacks/$name" -root) ;;
        esac
        rows+=("$(printf '%-10s %-12s %8s %% %12s %%' "$size" "$name" "$cpu" "$(extra "$x")")")
    done
    start=$(watched first-frame-ms 2500)
    exitBetween=$(watched exit-ms 2500)
    peak=$(watched peak-kb 2500)
    exitWipe=$(watched exit-ms 6400)
    wiping=$(grep -c "^drawing-when-moved 1" "$work/watch.txt" || true)
    frames=$(awk -v p="$peak" -v s="$size" 'BEGIN { split(s, d, "x"); printf "%.1f", p / 1024 }')
    bound=$(awk -v s="$size" 'BEGIN { split(s, d, "x"); printf "%.1f", 2 * d[1] * d[2] * 4 / 1048576 + 16 }')
    startup+=("$(printf '%-10s first frame %6s ms   exit %5s ms between holes, %5s ms in a wipe (%s of 5 moved while drawing)   peak %s MB (bound %s MB)' \
        "$size" "$start" "$exitBetween" "$exitWipe" "$wiping" "$frames" "$bound")")
    kill "$server"; wait "$server" 2>/dev/null || true; server=
done

printf '\n%-10s %-12s %10s %14s   (over %d s, sound off, default settings)\n' size program program "X server extra" "$seconds"
printf '%s\n' "${rows[@]}"
echo
printf '%s\n' "${startup[@]}"

# The same saver on Wayland.
if ! command -v sway >/dev/null || ! command -v wtype >/dev/null; then
    echo
    echo "Wayland: skipped, sway or wtype is not installed (scripts/setup.sh installs them)"
    exit 0
fi
as_user=()
if ((EUID == 0)); then
    id pockmark-sway >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin pockmark-sway
    as_user=(runuser -u pockmark-sway --)
fi
now_ms() { date +%s%3N; }
# WAYLAND_DEBUG's time: the wall clock's microseconds in 32 bits, shown in milliseconds.
debug_ms() { awk -v us="$(date +%s%6N)" 'BEGIN { printf "%.3f", (us % 4294967296) / 1000 }'; }
wayland=()
for size in "${sizes[@]}"; do
    runtime=$(mktemp -d)
    ((EUID == 0)) && chown pockmark-sway "$runtime"
    echo "output * bg #008080 solid_color" >"$runtime/config"
    env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$runtime/config" >"$work/sway.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do compgen -G "$runtime/wayland-*.lock" >/dev/null && break; sleep 0.1; done
    socket=$(compgen -G "$runtime/wayland-*.lock" | head -1)
    socket=${socket%.lock}
    compositor=$(pgrep -P "$server" -x sway || pgrep -u pockmark-sway -n -x sway || echo "$server")
    # The environment of the compositor's clients; `env` hands on to the program itself, so that $! is its pid.
    run=(env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" SWAYSOCK="$(compgen -G "$runtime/sway-ipc.*")")
    "${run[@]}" swaymsg output '*' mode "$size" >/dev/null
    sleep 1
    i0=$(ticks "$compositor"); sleep 10; i1=$(ticks "$compositor")
    idle=$(percent $((i1 - i0)) 10)
    "${run[@]}" POCKMARK_DISPLAY=wayland "$program" /s >/dev/null 2>&1 &
    client=$!
    sleep 2
    p0=$(ticks "$client"); s0=$(ticks "$compositor")
    sleep "$seconds"
    p1=$(ticks "$client"); s1=$(ticks "$compositor")
    kill "$client"; wait "$client" 2>/dev/null || true; client=
    cpu=$(percent $((p1 - p0)) "$seconds")
    extra=$(awk -v s="$(percent $((s1 - s0)) "$seconds")" -v i="$idle" 'BEGIN { e = s - i; printf "%.2f", e < 0 ? 0 : e }')
    firsts=()
    exits=()
    typing=()
    for _ in 1 2 3 4 5; do
        start=$(debug_ms)
        "${run[@]}" POCKMARK_DISPLAY=wayland WAYLAND_DEBUG=client "$program" /s >/dev/null 2>"$work/debug.txt" &
        client=$!
        sleep 2.5
        # The first commit with a buffer attached: the first frame.
        first=$(awk '/wl_surface@[0-9]+\.attach\(wl_buffer/ { a = 1 } a && /wl_surface@[0-9]+\.commit\(\)/ { gsub(/[\[\]]/, "", $1); print $1; exit }' "$work/debug.txt")
        firsts+=("$(awk -v f="$first" -v s="$start" 'BEGIN { d = f - s; if (d < 0) d += 4294967.296; printf "%.1f", d }')")
        key=$(now_ms)
        "${run[@]}" wtype -k Escape
        wait "$client" 2>/dev/null || true; client=
        exits+=($(($(now_ms) - key)))
        # wtype's own part: the same key with no saver to take it.
        key=$(now_ms)
        "${run[@]}" wtype -k Escape
        typing+=($(($(now_ms) - key)))
    done
    first=$(printf '%s\n' "${firsts[@]}" | median)
    gone=$(printf '%s\n' "${exits[@]}" | median)
    alone=$(printf '%s\n' "${typing[@]}" | median)
    wayland+=("$(printf '%-10s program %6s %%   sway extra %6s %%   first frame %6s ms   key to gone %4s ms (wtype alone %s ms)' \
        "$size" "$cpu" "$extra" "$first" "$gone" "$alone")")
    kill "$server"; wait "$server" 2>/dev/null || true; server=
    rm -rf "$runtime"
done
echo
echo "Wayland, a headless sway (over $seconds s, sound off, default settings; medians of five runs):"
printf '%s\n' "${wayland[@]}"
