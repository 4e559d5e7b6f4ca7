#!/usr/bin/env bash
# Measures the saver on a real X display (private Xvfb servers) beside two of
# xscreensaver's hacks that draw on the desktop, decayscreen and distort, and
# beside the floor client (build/bench/display/pockmark-floor: the same holes
# and wipes on the same schedule with the least work they need), all in the
# same run, and prints each figure as a ratio to the peer and to the floor,
# with its goal and whether it is met:
#
#   - processor time of each program over SECONDS (default 60), sound off,
#     default settings, and its X server's beyond what the server uses idle;
#     each program on a server of its own, all four at the same time;
#   - a hole's tick and a paced wipe, from bursts of the program's processor
#     time (pockmark-meter), program and server apart;
#   - process start to the first frame, and a pointer move to the window
#     gone, between holes and during a paced wipe (pockmark-watch);
#   - the same saver as a native Wayland client on a headless sway of its
#     own (as an ordinary user made for it when run as root). Skipped,
#     saying so, where sway or wtype is missing.
#
# Each figure is the median of POCKMARK_MEASURE_RUNS runs (default 5). The
# hacks run in a full-screen window (-window-id) with xscreensaver's image
# loader on PATH and desktop grabbing on, over a desktop picture whose colours
# none of their fallbacks use; a screenshot of each at the end of each run
# (kept in POCKMARK_MEASURE_SHOTS, default BUILD_DIR/measure-shots, with
# facts.txt, every value measured) must show the picture reworked, else that
# run of the hack is not reported.
#
# Usage: scripts/measure-display.sh [BUILD_DIR] [SECONDS] [WIDTHxHEIGHT...]
# (sizes default to 1920x1080 and 3840x2160). It ends with the Markdown table
# of the README's Performance section. The servers take the first free
# display numbers from :300 (POCKMARK_MEASURE_DISPLAY=N: from :N), away from
# the numbers that tests take, whose clients would otherwise draw on them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160)
runs=${POCKMARK_MEASURE_RUNS:-5}
first_display=${POCKMARK_MEASURE_DISPLAY:-300}
[[ "$seconds" =~ ^[0-9]+$ ]] && ((seconds >= 5)) || { echo "$0: SECONDS must be a whole number of at least 5" >&2; exit 2; }
[[ "$runs" =~ ^[0-9]+$ ]] && ((runs >= 1 && runs <= 99)) || { echo "$0: POCKMARK_MEASURE_RUNS must be 1 to 99" >&2; exit 2; }
[[ "$first_display" =~ ^[0-9]+$ ]] || { echo "$0: POCKMARK_MEASURE_DISPLAY must be a display number" >&2; exit 2; }
for size in "${sizes[@]}"; do
    [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "$0: $size is not WIDTHxHEIGHT" >&2; exit 2; }
done

# The packages (installed as root, else named), then the programs measured.
bash "$here/setup.sh" --measure
[[ -f "$build/CMakeCache.txt" ]] || { echo "$0: $build is not a configured build (scripts/setup.sh makes build/)" >&2; exit 2; }
cmake --build "$build" --target pockmark pockmark-watch pockmark-floor pockmark-desktop pockmark-meter >/dev/null ||
    { echo "$0: cannot build the programs measured in $build" >&2; exit 2; }
program="$build/pockmark"
watch="$build/pockmark-watch"
tools="$build/bench/display"
hacks=/usr/libexec/xscreensaver
shots=${POCKMARK_MEASURE_SHOTS:-$build/measure-shots}
mkdir -p "$shots"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/windows" "$work/home"
export SDL_AUDIODRIVER=dummy POCKMARK_WINDIR="$work/windows" XDG_RUNTIME_DIR="$work" HOME="$work/home"
# The hacks' image loader reads this, and grabs the desktop only when told to.
printf 'grabDesktopImages: True\nchooseRandomImages: False\ngrabVideoFrames: False\n' >"$work/home/.xscreensaver"
# The programs measured run as an ordinary user, as on a desktop (made here
# when run as root): for root, Xlib keeps no cache of the Compose table it
# parses, which puts 10 ms on a start that no user sees. setpriv, unlike
# runuser, is the program itself once it has started it: its pid is the
# one measured.
user=pockmark-sway
as_user=()
if ((EUID == 0)); then
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    mkdir -m 700 "$work/run"
    chown -R "$user:" "$work/home" "$work/windows" "$work/run"
    as_user=(setpriv --reuid="$user" --regid="$user" --init-groups env XDG_RUNTIME_DIR="$work/run")
fi
# What was measured, one figure a line, kept beside the screenshots.
facts="$shots/facts.txt"
: >"$facts"
fact() { echo "$*" >>"$facts"; }

# Nanoseconds that a process's threads have run.
runns() { cat "/proc/$1/task/"*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# Starts an Xvfb of SIZE with the measuring picture on its root, on the first
# free display from $next; sets $display, $server and $idle_ns (what it uses
# a second with nothing drawing on it). A new server now and then keeps
# busy with nothing to do; it is left for another.
next=$first_display
taken() { [[ -e "/tmp/.X11-unix/X$1" || -e "/tmp/.X$1-lock" ]]; }
start_server() {
    local try
    for try in 1 2 3 4 5; do
        while taken "$next"; do
            ((++next <= first_display + 100)) || { echo "$0: no free display from :$first_display" >&2; exit 2; }
        done
        display=:$next
        Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp -noreset >"$work/xvfb$next.log" 2>&1 &
        server=$!
        pids+=("$server")
        # Ready once its socket is there; its own only if its lock holds its pid
        # (another server may have taken the number meanwhile).
        for _ in $(seq 100); do [[ -S "/tmp/.X11-unix/X$next" ]] && break; sleep 0.05; done
        kill -0 "$server" 2>/dev/null && [[ -S "/tmp/.X11-unix/X$next" && $(tr -d ' \n' <"/tmp/.X$next-lock") == "$server" ]] ||
            { echo "$0: Xvfb did not start on $display (see $work/xvfb$next.log)" >&2; exit 2; }
        DISPLAY=$display "$tools/pockmark-desktop" set
        ((++next))
        sleep 0.5
        idle_ns=$(runns "$server")
        sleep 1
        idle_ns=$(($(runns "$server") - idle_ns))
        ((idle_ns < 1000000)) && return
        echo "  the new server on $display is busy with nothing to do ($((idle_ns / 1000)) µs a second); taking another" >&2
        stop "$server"
    done
    echo "$0: every new server kept busy with nothing to do" >&2
    exit 2
}

# Starts one measured program on $display; sets $client (and $cover, the
# hack's window, or nothing).
start_program() {
    cover=
    case $1 in
    pockmark) DISPLAY=$display "${as_user[@]}" "$program" /s >/dev/null 2>&1 & ;;
    floor) DISPLAY=$display "${as_user[@]}" "$tools/pockmark-floor" >/dev/null 2>&1 & ;;
    *)
        # A file of its own: the window's id comes once the window is mapped.
        local id
        id=$(mktemp "$work/cover.XXXXXX")
        DISPLAY=$display "$tools/pockmark-desktop" window >"$id" &
        cover=$!
        pids+=("$cover")
        for _ in $(seq 100); do [[ -s "$id" ]] && break; sleep 0.05; done
        [[ -s "$id" ]] || { echo "$0: no window for $1 on $display" >&2; exit 2; }
        DISPLAY=$display PATH="$hacks:$PATH" "${as_user[@]}" "$hacks/$1" -window-id "$(cat "$id")" >/dev/null 2>&1 &
        ;;
    esac
    client=$!
    pids+=("$client")
}

# The hacks first, so that their image loaders grab the desktop before the
# other two start.
names=(decayscreen distort pockmark floor)
for size in "${sizes[@]}"; do
    echo "Measuring at $size: $runs runs of $seconds s..." >&2
    for run in $(seq "$runs"); do
        declare -A servers=() displays=() clients=() covers=() idle=()
        for name in "${names[@]}"; do
            start_server "$size"
            servers[$name]=$server
            displays[$name]=$display
            idle[$name]=$idle_ns
            fact "$size idle_server_ns_per_s $name $idle_ns"
        done
        for name in "${names[@]}"; do
            display=${displays[$name]}
            start_program "$name"
            clients[$name]=$client
            covers[$name]=$cover
        done
        sleep 2   # start-up is not steady running
        meters=()
        for name in "${names[@]}"; do
            "$tools/pockmark-meter" "$seconds" "${clients[$name]}" "${servers[$name]}" >"$work/meter.$name" &
            meters+=($!)
        done
        wait "${meters[@]}"
        for name in "${names[@]}"; do
            shot="$shots/$size-$name-$run.png"
            verdict=$(DISPLAY=${displays[$name]} "$tools/pockmark-desktop" check "$shot") && drew=1 || drew=0
            if [[ $name == decayscreen || $name == distort ]]; then
                fact "$size drew $name $drew"
                if ((!drew)); then
                    echo "  $name did not draw on the desktop in run $run ($verdict; $shot): not reported" >&2
                    continue
                fi
            fi
            read -r total server_ms < <(awk '$1 == "total" { print $2, $3 }' "$work/meter.$name")
            fact "$size run_program $name $(awk -v t="$total" -v s="$seconds" 'BEGIN { printf "%.4f", t / s / 10 }')"
            fact "$size run_server $name $(awk -v t="$server_ms" -v i="${idle[$name]}" -v s="$seconds" \
                'BEGIN { e = (t - i * s / 1e6) / s / 10; printf "%.4f", e < 0 ? 0 : e }')"
            awk -v size="$size" -v name="$name" '$1 == "tick" || $1 == "wipe" {
                print size, $1 "_program", name, $2; print size, $1 "_server", name, $3 }' "$work/meter.$name" >>"$facts"
        done
        for name in "${names[@]}"; do
            stop "${clients[$name]}"
            [[ -n "${covers[$name]}" ]] && stop "${covers[$name]}"
            stop "${servers[$name]}"
        done
        pids=()
        unset servers displays clients covers idle
    done

    # Start-up and exit, one program at a time on one server.
    start_server "$size"
    for run in $(seq "$runs"); do
        for name in pockmark floor; do
            command=("$program" /s)
            [[ $name == floor ]] && command=("$tools/pockmark-floor")
            for at in 2500 6400; do
                DISPLAY=$display "${as_user[@]}" "$watch" --move-at "$at" -- "${command[@]}" >"$work/watch" 2>/dev/null || true
                awk -v size="$size" -v name="$name" -v at="$at" '
                    $1 == "first-frame-ms" && at == 2500 { print size, "first", name, $2 }
                    $1 == "exit-ms" { print size, (at == 2500 ? "exit_between" : "exit_wipe"), name, $2 }
                    $1 == "drawing-when-moved" && at == 6400 { print size, "moved_while_drawing", name, $2 }
                    $1 == "peak-kb" && at == 2500 && name == "pockmark" { printf "%s peak %s %.1f\n", size, name, $2 / 1024 }' \
                    "$work/watch" >>"$facts"
            done
        done
    done
    stop "$server"
    pids=()
done

# The same saver on Wayland.
wayland=1
if ! command -v sway >/dev/null || ! command -v wtype >/dev/null; then
    wayland=0
    echo "Wayland: skipped, sway or wtype is not installed (scripts/setup.sh --measure installs them)" >&2
fi
sway_user=()
((EUID == 0)) && sway_user=(runuser -u "$user" --)
now_ms() { date +%s%3N; }
# WAYLAND_DEBUG's time: the wall clock's microseconds in 32 bits, shown in milliseconds.
debug_ms() { awk -v us="$(date +%s%6N)" 'BEGIN { printf "%.3f", (us % 4294967296) / 1000 }'; }
for size in "${sizes[@]}"; do
    ((wayland)) || break
    echo "Measuring on Wayland at $size..." >&2
    runtime=$(mktemp -d)
    ((EUID == 0)) && chown "$user" "$runtime"
    echo "output * bg #008080 solid_color" >"$runtime/config"
    env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 "${sway_user[@]}" sway -c "$runtime/config" >"$work/sway.log" 2>&1 &
    server=$!
    pids+=("$server")
    for _ in $(seq 100); do compgen -G "$runtime/wayland-*.lock" >/dev/null && break; sleep 0.1; done
    socket=$(compgen -G "$runtime/wayland-*.lock" | head -1)
    socket=${socket%.lock}
    compositor=$(pgrep -P "$server" -x sway || pgrep -u "$user" -n -x sway || echo "$server")
    # The environment of the compositor's clients; `env` hands on to the program itself, so that $! is its pid.
    run=(env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" SWAYSOCK="$(compgen -G "$runtime/sway-ipc.*")")
    "${run[@]}" swaymsg output '*' mode "$size" >/dev/null
    sleep 1
    for _ in $(seq "$runs"); do
        i0=$(runns "$compositor"); sleep 3; i1=$(runns "$compositor")
        "${run[@]}" POCKMARK_DISPLAY=wayland "$program" /s >/dev/null 2>&1 &
        client=$!
        sleep 2
        p0=$(runns "$client"); s0=$(runns "$compositor")
        sleep "$seconds"
        p1=$(runns "$client"); s1=$(runns "$compositor")
        stop "$client"
        fact "$size wayland_program pockmark $(awk -v p=$((p1 - p0)) -v s="$seconds" 'BEGIN { printf "%.4f", p / s / 1e7 }')"
        fact "$size wayland_server pockmark $(awk -v c=$((s1 - s0)) -v i=$((i1 - i0)) -v s="$seconds" \
            'BEGIN { e = (c - i * s / 3) / s / 1e7; printf "%.4f", e < 0 ? 0 : e }')"
    done
    for _ in $(seq "$runs"); do
        start=$(debug_ms)
        "${run[@]}" POCKMARK_DISPLAY=wayland WAYLAND_DEBUG=client "$program" /s >/dev/null 2>"$work/debug.txt" &
        client=$!
        sleep 2.5
        # The first commit with a buffer attached: the first frame.
        first=$(awk '/wl_surface@[0-9]+\.attach\(wl_buffer/ { a = 1 }
            a && /wl_surface@[0-9]+\.commit\(\)/ { match($0, /[0-9]+\.[0-9]+/); print substr($0, RSTART, RLENGTH); exit }' "$work/debug.txt")
        if [[ -n "$first" ]]; then
            fact "$size wayland_first pockmark $(awk -v f="$first" -v s="$start" 'BEGIN { d = f - s; if (d < 0) d += 4294967.296; printf "%.1f", d }')"
        else
            echo "  on Wayland the saver committed no frame within 2.5 s" >&2
        fi
        key=$(now_ms)
        "${run[@]}" wtype -k Escape
        wait "$client" 2>/dev/null || true
        fact "$size wayland_exit pockmark $(($(now_ms) - key))"
        # wtype's own part: the same key with no saver to take it.
        key=$(now_ms)
        "${run[@]}" wtype -k Escape
        fact "$size wayland_exit wtype $(($(now_ms) - key))"
    done
    stop "$server"
    pids=()
    rm -rf "$runtime"
done

# The figures, their ratios and goals, from the facts gathered above.
echo
echo "Medians of $runs runs, $seconds s each for processor time, sound off, default settings."
echo "Ratios are Pockmark's figure over the peer's or the floor client's of the same run."
echo
awk -v runs="$runs" -v day="$(date -u +%Y-%m-%d)" -f "$here/measure-display-table.awk" "$facts"
