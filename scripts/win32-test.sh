#!/usr/bin/env bash
# Builds the Win32 screen saver pockmark.scr with mingw-w64, 64-bit
# (build-win32/) or 32-bit (build-win32-i686/), and tests it under Wine on a
# private Xvfb (640 x 480) with a scratch WINEPREFIX:
#
#   scripts/win32-test.sh [x86_64 | i686]
#
#   - the Win32 build compiles the same saver files as the native one, and
#     only win32/ is Win32-specific (scripts/win32-check-sources.sh);
#   - /s keeps the desktop and shoots holes at it; a key ends it with 0;
#   - the GDI primitives (Ellipse, Rectangle, Polyline, PatBlt, BitBlt) draw
#     the same pixels through Wine's GDI as through the platform's, scene for
#     scene (tests/conformance/gdi_scenes.h);
#   - profile files whose lines end in CR LF, LF or a CR alone read under
#     Wine as tests/kernel/line_end_cases.h says;
#   - the message-sequence tables (tests/conformance/window_sequences.h and
#     dialog_sequences.h, the dialogs' with real input by SendInput) give on
#     Wine's user32 what they give on the platform, or differ as a row says
#     and why;
#   - both builds draw the same pixels: the Wine run's random seed is found
#     from where its first hole is, the native saver runs headless with that
#     seed on the same desktop picture, and every screenshot of the Wine run
#     must equal, pixel for pixel, the native screen after the same number of
#     ticks (five holes, the wipe, and holes after it);
#   - a second /s while one runs ends at once with 0, and the first goes on;
#     an open configuration dialog does not keep /s from starting;
#   - /c:HWND shows the configuration dialog owned by that window, and OK
#     writes %APPDATA%\Pockmark\control.ini;
#   - /p HWND and /p:HWND run inside a window of a test program
#     (win32/tests/saver_host.cpp), change nothing outside it, open no
#     configuration, and end when the window goes away;
#   - /a HWND opens the change-password dialog owned by that window, which
#     stores a new password; /s with protection on then asks for it and ends
#     when it is typed;
#   - on a nested X server (Xephyr) with two monitors side by side, the
#     saver's window covers both.
#
# Needs mingw-w64, wine (wine32 for i686), imagemagick, python3, xvfb,
# xserver-xephyr, x11-utils and xdotool (scripts/win32-setup.sh installs them). Leaves what it saw in
# the build's wine-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

arch=${1:-x86_64}
case $arch in
    x86_64) win32_build=build-win32 toolchain=cmake/mingw-w64.cmake wine_arch=win64 ;;
    i686) win32_build=build-win32-i686 toolchain=cmake/mingw-w64-i686.cmake wine_arch=win32 ;;
    *)
        echo "usage: $0 [x86_64 | i686]" >&2
        exit 2
        ;;
esac

for tool in "$arch-w64-mingw32-g++" "$arch-w64-mingw32-windres" wine wineboot wineserver winepath Xvfb xdotool \
            xwininfo Xephyr import convert compare python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is missing (bash scripts/win32-setup.sh installs what the Win32 test needs)" >&2
        exit 2
    fi
done

step() { echo "== $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

step "building the native tools and program, then pockmark.scr ($arch)"
# Both architectures may run at once: one at a time builds into build/.
mkdir -p build
(
    flock 9
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target pockmark-icon pockmark-sounds pockmark pockmark-gdi-compare >/dev/null
) 9>>"$repo/build/.win32-native.lock"
cmake -S win32 -B "$win32_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/$toolchain" \
      -DPOCKMARK_HOST_TOOLS="$repo/build/tools" >/dev/null
cmake --build "$win32_build" >/dev/null
scr=$repo/$win32_build/pockmark.scr
host=$repo/$win32_build/saver-host.exe

step "the saver's files are the same in both builds"
bash scripts/win32-check-sources.sh "$win32_build"

out=$repo/$win32_build/wine-test
rm -rf "$out"
mkdir -p "$out/frames" "$out/native"
work=$(mktemp -d -t pockmark-wine-XXXXXX)
server=
saver=
nested=
cleanup() {
    if [[ -n "$saver" ]]; then kill "$saver" 2>/dev/null || true; fi
    if [[ -n "${WINEPREFIX:-}" ]]; then timeout 30 wineserver -k 2>/dev/null || true; fi
    if [[ -n "$nested" ]]; then kill "$nested" 2>/dev/null || true; fi
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Whether the server started as pid holds display number: its socket is
# there and its lock names it. Another run that started a server on the same
# number at the same moment has the display otherwise, and this one goes on.
owns_display() {
    [[ -e /tmp/.X11-unix/X$1 ]] && kill -0 "$2" 2>/dev/null &&
        [[ $(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null) == "$2" ]]
}

step "a private X server and a scratch Wine prefix"
width=640
height=480
for display in $(seq 140 199); do
    [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] && continue
    Xvfb ":$display" -screen 0 ${width}x${height}x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    server=$!
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$display ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if owns_display "$display" "$server"; then break; fi
    kill "$server" 2>/dev/null || true
    server=
done
[[ -n "$server" ]] || fail "no display for Xvfb"
export DISPLAY=:$display
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=$wine_arch
# The first start of a prefix takes its time.
timeout 600 wineboot -i >"$out/wineboot.log" 2>&1 || fail "wineboot did not finish (see $out/wineboot.log)"
timeout 120 wineserver -w
appdata=$(winepath -u "$(timeout 60 wine cmd /c echo %APPDATA% | tr -d '\r')")
settings=$appdata/Pockmark/control.ini
[[ -d "$appdata" ]] || fail "Wine names no application-data folder"

screenshot() { import -window root "$1"; }

step "GDI: the same scenes drawn by Wine's GDI and by the platform's, pixel for pixel"
timeout 300 wine "$repo/$win32_build/gdi-scenes.exe" "$(winepath -w "$out/gdi-windows.bin")" ||
    fail "the GDI scenes under Wine"
build/tests/pockmark-gdi-compare "$out/gdi-windows.bin" | tee "$out/gdi-report.txt" | grep -v '^    explained' ||
    fail "the platform's GDI differs from Wine's (see $out/gdi-report.txt)"

# The saver must end, with 0, within 15 s of what was done to it; `what` names
# that in the failure, `see` says where to look.
saver_ends_after() {
    local what=$1 see=${2:-} status=0
    for _ in $(seq 150); do
        kill -0 "$saver" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$saver" 2>/dev/null && fail "$what did not end the saver$see"
    wait "$saver" || status=$?
    saver=
    ((status == 0)) || fail "the saver ended with $status after $what"
}
pixels() { convert "$1" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# A desktop that is not black anywhere a hole may fall.
convert -size ${width}x${height} gradient:'#3a6ea5'-'#0b2545' -fill '#c0c0c0' -draw 'rectangle 40,40 200,160' \
        -fill '#ffd700' -draw 'circle 450,300 500,340' -depth 8 -alpha off "PNG24:$out/desktop.png"
# display answers 1 even when it has set the root window's picture: the screenshot tells.
display -window root "$out/desktop.png" || true
screenshot "$out/before.png"
[[ "$(pixels "$out/before.png")" == "$(pixels "$out/desktop.png")" ]] || fail "the desktop picture did not show"

step "profile files with CR LF, LF and CR line ends, as Wine's reader reads them"
mkdir -p "$work/profile-lines"
timeout 60 wine "$repo/$win32_build/profile-lines.exe" "$(winepath -w "$work/profile-lines")" | tr -d '\r' ||
    fail "a line-end case reads otherwise under Wine"

step "/s: holes on the desktop, and a key ends it"
mkdir -p "$appdata/Pockmark"
printf '[ScreenSaver.Pockmark]\r\nMax_Bullets=5\r\nSound=0\r\n' >"$settings"
wine "$scr" /s >"$work/saver.log" 2>&1 &
saver=$!
# Screenshots until the screen has changed nine times (five holes, the wipe
# on the sixth tick, holes after it), or for at most two minutes: Wine may be
# slow on a busy machine.
start=$(date +%s)
n=0
changes=0
previous=
while ((changes < 9 && $(date +%s) - start < 120)); do
    frame=$(printf '%s/frames/%03d.png' "$out" "$n")
    screenshot "$frame"
    now=$(pixels "$frame")
    [[ -n "$previous" && "$now" != "$previous" ]] && changes=$((changes + 1))
    previous=$now
    n=$((n + 1))
    sleep 0.1
done
kill -0 "$saver" 2>/dev/null || fail "the saver ended before any key"
xdotool key a
saver_ends_after "the key"
echo "the saver ended with 0 after the key; $n screenshots"

step "differential pixels against the native build"
convert "$out/before.png" "$work/before.ppm"
first=
for frame in "$out"/frames/*.png; do
    if [[ "$(pixels "$frame")" != "$(pixels "$out/before.png")" ]]; then
        first=$frame
        break
    fi
done
[[ -n "$first" ]] || fail "no screenshot shows a hole"
convert "$first" "$work/first.ppm"
mapfile -t seeds < <(python3 scripts/win32-seed.py "$work/before.ppm" "$work/first.ppm")
((${#seeds[@]} > 0)) || fail "no seed puts the first hole where $first shows it"
echo "seeds that fit the first hole: ${seeds[*]}"

# The native saver after 0 to $last_stage ticks, for a seed.
last_stage=16
native_stages() {
    local seed=$1 dir=$2
    rm -rf "$dir"
    mkdir -p "$dir/windir"
    printf '[ScreenSaver.Pockmark]\nMax_Bullets=5\nSound=0\n' >"$dir/windir/control.ini"
    : >"$dir/input"
    for k in $(seq 0 "$last_stage"); do
        printf '%d shot stage%02d\n' $((1000 * k + 500)) "$k" >>"$dir/input"
    done
    echo "$((1000 * last_stage + 1000)) key A" >>"$dir/input"
    POCKMARK_DISPLAY=headless:${width}x${height} POCKMARK_TICKS=$seed POCKMARK_DESKTOP="$out/before.png" \
        POCKMARK_WINDIR="$dir/windir" POCKMARK_INPUT="$dir/input" POCKMARK_SHOT="$dir" \
        timeout 60 build/pockmark /s
}

# Each screenshot of the Wine run as the stage it equals, or "-".
classify() {
    local dir=$1
    declare -A stage_of=()
    for k in $(seq "$last_stage" -1 0); do
        stage_of[$(pixels "$dir/stage$(printf %02d "$k").png")]=$k
    done
    for frame in "$out"/frames/*.png; do
        echo "${stage_of[$(pixels "$frame")]:--}"
    done
}

seed=
for candidate in "${seeds[@]}"; do
    native_stages "$candidate" "$out/native"
    mapfile -t stages < <(classify "$out/native")
    if printf '%s\n' "${stages[@]}" | grep -qx 5; then
        seed=$candidate
        break
    fi
done
[[ -n "$seed" ]] || fail "no fitting seed gives the five holes of the Wine run"
echo "seed $seed; the screenshots show the stages: ${stages[*]}"

# The desktop itself is stage 0, and again every sixth tick (the wipe
# uncovers it); "-" is a screenshot that equals no stage. The run must go up
# through the stages in order. A screenshot that equals no stage is a
# difference, unless it was taken during a wipe (after a cycle's fifth hole
# and before the desktop shows again), which is only ever caught half drawn.
highest=0
pending=()
differing=0
for i in "${!stages[@]}"; do
    stage=${stages[$i]}
    if [[ "$stage" == - ]]; then
        pending+=("$i")
        continue
    fi
    if ((stage == 0 && highest % 6 != 0)); then stage=$((highest / 6 * 6 + 6)); fi
    if ((stage == 0)); then stage=$highest; fi
    ((stage >= highest)) || fail "screenshot $i shows stage $stage after stage $highest"
    for j in "${pending[@]}"; do
        if ((highest % 6 == 5 && stage == highest + 1)); then
            echo "screenshot $j: taken during the wipe"
            continue
        fi
        frame=$(printf '%s/frames/%03d.png' "$out" "$j")
        # The nearest stage, and a picture of where they differ.
        best=
        for k in $(seq 0 "$last_stage"); do
            count=$(compare -metric AE "$frame" "$out/native/stage$(printf %02d "$k").png" null: 2>&1 || true)
            if [[ -z "$best" || "$count" -lt "${best%% *}" ]]; then best="$count $k"; fi
        done
        compare "$frame" "$out/native/stage$(printf %02d "${best#* }").png" "$out/difference-$j.png" || true
        echo "screenshot $j differs from stage ${best#* } in ${best%% *} pixels: $out/difference-$j.png"
        differing=$((differing + 1))
    done
    pending=()
    highest=$stage
done
((${#pending[@]} == 0)) || fail "the last screenshots (${pending[*]}) equal no stage of the native build"
((differing == 0)) || fail "$differing screenshots of the Wine run differ from the native build"
((highest >= 7)) || fail "no screenshot shows a hole after the wipe (highest stage $highest)"
holes=$((highest - highest / 6))
wipes=$((highest / 6))
((wipes == 1)) && wipe_word=wipe || wipe_word=wipes
echo "zero differing pixels over $holes holes and $wipes $wipe_word (stages up to $highest of seed $seed)"

step "one saver at a time: a second /s ends at once, and the first goes on"
# Up once the screen shows its first hole.
saver_up() {
    for _ in $(seq 300); do
        kill -0 "$saver" 2>/dev/null || fail "the saver ended by itself"
        screenshot "$work/now.png"
        [[ "$(pixels "$work/now.png")" != "$(pixels "$out/before.png")" ]] && return 0
        sleep 0.1
    done
    fail "the saver shot no hole within 30 s"
}
printf '[ScreenSaver.Pockmark]\r\nMax_Bullets=5\r\nSound=0\r\n' >"$settings"
wine "$scr" /s >"$work/saver.log" 2>&1 &
saver=$!
saver_up
started=$(date +%s)
status=0
timeout 60 wine "$scr" /s >"$work/second.log" 2>&1 || status=$?
((status == 0)) || fail "the second /s ended with $status"
(($(date +%s) - started < 30)) || fail "the second /s took $(($(date +%s) - started)) s to end"
kill -0 "$saver" 2>/dev/null || fail "the first saver ended with the second"
xdotool key a
saver_ends_after "the key"
echo "the second /s ended at once with 0; the first went on until the key"

# An open configuration dialog is no running saver.
wine "$scr" /c >"$work/configure.log" 2>&1 &
configure=$!
sleep 3
kill -0 "$configure" 2>/dev/null || fail "the configuration dialog ended by itself"
wine "$scr" /s >"$work/saver.log" 2>&1 &
saver=$!
saver_up
# The keyboard may stay with the dialog: the mouse ends the saver (the first
# move may only tell it where the pointer is).
xdotool mousemove_relative 20 20
sleep 0.5
xdotool mousemove_relative 20 20
saver_ends_after "moving the mouse"
timeout 30 wineserver -k 2>/dev/null || true
wait "$configure" 2>/dev/null || true
echo "with the configuration dialog open, /s started and shot"

step "/c:HWND: the configuration dialog, owned; OK writes the settings"
rm -f "$settings"
timeout 120 wine "$host" configure "$(winepath -w "$scr")" || fail "the configuration under /c:HWND"
[[ -f "$settings" ]] || fail "OK wrote no $settings"
tr -d '\r' <"$settings" >"$work/settings"
for line in '[ScreenSaver.Pockmark]' 'Sound=1' 'PWProtected=0' 'Max_Bullets=5'; do
    grep -qxF "$line" "$work/settings" || fail "$settings lacks the line $line"
done
echo "OK wrote $(tr '\n' ' ' <"$work/settings")"

step "/p HWND and /p:HWND: inside the host window only, until it goes away"
printf '[ScreenSaver.Pockmark]\r\nSound=0\r\n' >"$settings"
for form in blank colon; do
    screenshot "$work/preview-before.png"
    args=(preview "$(winepath -w "$scr")")
    [[ $form == colon ]] && args+=(colon)
    timeout 120 wine "$host" "${args[@]}" 4 >"$work/preview.log" 2>&1 &
    preview=$!
    for _ in $(seq 100); do
        grep -q '^started' "$work/preview.log" 2>/dev/null && break
        sleep 0.1
    done
    sleep 3
    screenshot "$out/preview-$form.png"
    status=0
    wait "$preview" || status=$?
    tr -d '\r' <"$work/preview.log" | grep -v '^ALSA' || true
    ((status == 0)) || fail "the preview under /p ($form)"
    read -r _ x y w h < <(tr -d '\r' <"$work/preview.log" | grep '^host ')
    # Outside the host's client area nothing changed.
    box="rectangle $x,$y $((x + w - 1)),$((y + h - 1))"
    convert "$work/preview-before.png" -fill black -draw "$box" "$work/outside-before.png"
    convert "$out/preview-$form.png" -fill black -draw "$box" "$work/outside-after.png"
    outside=$(compare -metric AE "$work/outside-before.png" "$work/outside-after.png" null: 2>&1 || true)
    [[ "$outside" == 0 ]] || fail "the preview changed $outside pixels outside its window"
    echo "/p ($form): nothing changed outside the host's client area"
done

step "/a HWND: the change-password dialog, owned, stores the new password"
timeout 120 wine "$host" password "$(winepath -w "$scr")" secret || fail "the change-password dialog under /a HWND"
stored=$(tr -d '\r' <"$settings" | sed -n 's/^Password=//p')
[[ -n "$stored" && "$stored" != secret && "$stored" != SECRET ]] || fail "no scrambled password stored: '$stored'"
echo "stored the password in its scrambled form"

step "/s with password protection: a key asks, the right password ends it"
printf '[ScreenSaver.Pockmark]\r\nSound=0\r\nPWProtected=1\r\n[ScreenSaver]\r\nPassword=%s\r\n' "$stored" >"$settings"
wine "$scr" /s >"$work/saver.log" 2>&1 &
saver=$!
sleep 3
xdotool key a
sleep 2
screenshot "$out/password-prompt.png"
kill -0 "$saver" 2>/dev/null || fail "the saver ended without asking for the password"
# The test program types into the prompt: Wine without a window manager gives
# the keyboard to a new window only after a click.
timeout 60 wine "$host" unlock secret || fail "the password prompt (see $out/password-prompt.png)"
saver_ends_after "the password" " (see $out/password-prompt.png)"
echo "the prompt took the password, and the saver ended with 0"

step "the message-sequence tables on Wine's user32: rows that agree, differences explained, none unexplained"
# The tables run on a Wine virtual desktop of their own: activation and
# focus there are user32's alone, with no X focus events arriving late to
# hand the foreground elsewhere in the middle of a scene. They come after
# the steps on this X server, which the desktop leaves without a focus.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Tables /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Tables /d ${width}x$height /f >/dev/null 2>&1
# 3: a scripted key or click went astray. Said, and tried again, three runs
# in all; a row that differs fails at once.
for attempt in 1 2 3; do
    tables_status=0
    timeout 120 wine "$repo/$win32_build/message-tables.exe" >"$work/tables.log" 2>&1 || tables_status=$?
    ((tables_status == 3)) || break
    tr -d '\r' <"$work/tables.log" >"$out/tables-astray-$attempt.txt"
    echo "the scripted input went astray in run $attempt (see $out/tables-astray-$attempt.txt)"
done
# The last step's windows show on an X server of their own: the desktop
# goes with the Wine session that held it.
wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1
timeout 120 wineserver -w
tr -d '\r' <"$work/tables.log" | tee "$out/tables-report.txt"
((tables_status != 3)) || fail "the scripted input went astray in all three runs of the tables (see $out/tables-astray-*.txt)"
((tables_status == 0)) || fail "a message-sequence row differs from Wine without a reason (see $out/tables-report.txt)"

step "two monitors side by side: the saver covers both"
# Xephyr on the test's Xvfb, with two Xinerama heads and no RandR, which
# Wine would ask first and which names one screen only.
timeout 30 wineserver -k 2>/dev/null || true
for number in $(seq 200 239); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
    Xephyr ":$number" +xinerama -extension RANDR -screen ${width}x${height} -screen ${width}x${height} \
        -nolisten tcp -noreset >"$work/xephyr.log" 2>&1 &
    nested=$!
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$number ]] && break
        kill -0 "$nested" 2>/dev/null || break
        sleep 0.1
    done
    if owns_display "$number" "$nested"; then break; fi
    kill "$nested" 2>/dev/null || true
    nested=
done
[[ -n "$nested" ]] || fail "no display for Xephyr with two monitors"
export DISPLAY=:$number
printf '[ScreenSaver.Pockmark]\r\nMax_Bullets=5\r\nSound=0\r\n' >"$settings"
wine "$scr" /s >"$work/saver.log" 2>&1 &
saver=$!
size=
for _ in $(seq 300); do
    kill -0 "$saver" 2>/dev/null || fail "the saver on two monitors ended by itself"
    size=$({ xwininfo -root -children 2>/dev/null || true; } | grep -o "[0-9]*x[0-9]*+0+0 *+0+0" | sed 's/+.*//' |
        sort -u | tr '\n' ' ' || true)
    [[ " $size " == *" $((2 * width))x$height "* ]] && break
    sleep 0.1
done
[[ " $size " == *" $((2 * width))x$height "* ]] ||
    fail "no window of the saver covers both monitors ($((2 * width))x$height); windows at the origin: $size"
xdotool mousemove_relative 20 20
sleep 0.5
xdotool mousemove_relative 20 20
saver_ends_after "moving the mouse on two monitors"
kill "$nested" 2>/dev/null || true
wait "$nested" 2>/dev/null || true
nested=
echo "the saver's window covers both monitors: $((2 * width))x$height"

echo "Win32 screen saver under Wine: all checks passed"
