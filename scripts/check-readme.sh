#!/usr/bin/env bash
# Runs every command that README.md gives, exactly as it gives it and in the
# order it gives them, in a fresh copy of the checkout (its files as git knows
# them, committed or not, and no build), and checks what each should do. A
# command the README no longer has is a failure too, so the two stay together.
# (`bash scripts/test.sh`, which calls this, is the one command not run here.)
#
#   scripts/check-readme.sh
set -euo pipefail
cd "$(dirname "$0")/.."
readme=$PWD/README.md
work=$(mktemp -d)
xvfb=
saver=
cleanup() {
    [[ -n "$saver" ]] && kill "$saver" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "check-readme: $*" >&2
    failures=$((failures + 1))
}

# The command as README.md writes it; a failure when it is not there.
literal() {
    if ! grep -qF -- "$1" "$readme"; then
        fail "README.md no longer says: $1"
        return 1
    fi
    echo "check-readme: \$ $1" >&2
}

# Runs a README command in a shell of its own; its exit code must be the one given.
expect() {
    local code=$1 command=$2 status=0
    literal "$command" || return 0
    bash -c "$command" >"$work/out.txt" 2>&1 || status=$?
    ((status == code)) || { fail "\"$command\" ended with $status, not $code:"; tail -5 "$work/out.txt" >&2; }
}

# A fresh checkout: what a new user has before the first command.
mkdir "$work/checkout"
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$work/checkout"
cd "$work/checkout"

# The user's own settings stay out of the way: a scratch Windows directory.
export POCKMARK_WINDIR=$work/windows
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"

# Without a display, run.sh runs headless; the dialog's normal end is 1, not a failure.
(
    unset DISPLAY WAYLAND_DISPLAY
    expect 0 "bash scripts/run.sh"
    expect 1 "bash scripts/run.sh /c"
    grep -q "ended normally" "$work/out.txt" || fail "run.sh /c does not say the dialog ended normally"
    rm -f shots/*.png
    expect 0 "POCKMARK_DISPLAY=headless:640x480 POCKMARK_INPUT=docs/example-script.txt POCKMARK_SHOT=shots build/pockmark /s"
    for shot in 0-desktop 1-first-hole 2-five-holes 3-after-the-wipe; do
        [[ -s shots/$shot.png ]] || fail "the headless example wrote no shots/$shot.png"
    done
    ((failures == 0))
) || failures=$((failures + 1))

# The Xvfb walk-through, on display :99 as written; another server there (a
# test run of another checkout) is waited for, and past two minutes skipped.
for _ in $(seq 120); do
    [[ -e /tmp/.X99-lock || -e /tmp/.X11-unix/X99 ]] || break
    sleep 1
done
if [[ -e /tmp/.X99-lock || -e /tmp/.X11-unix/X99 ]]; then
    echo "check-readme: SKIPPED the Xvfb walk-through: display :99 stays taken by another X server" >&2
elif literal "Xvfb :99 &"; then
    eval "Xvfb :99 &" 2>"$work/xvfb.log"
    xvfb=$!
    for _ in $(seq 50); do [[ -S /tmp/.X11-unix/X99 ]] && break; sleep 0.1; done
    command=(DISPLAY=:99 SDL_AUDIODRIVER=dummy build/pockmark /s)
    if literal "${command[*]}"; then
        eval "${command[*]} &"
        saver=$!
        sleep 2.5  # a hole or two
        (
            cd "$work"
            expect 0 "xwd -root -display :99 -out screen.xwd"
            [[ -s screen.xwd ]] || fail "xwd wrote no screen.xwd"
            if literal "xwud -in screen.xwd"; then
                export DISPLAY=:99
                eval "xwud -in screen.xwd &"
                viewer=$!
                sleep 1
                kill -0 "$viewer" 2>/dev/null || fail "xwud cannot show screen.xwd"
                kill "$viewer" 2>/dev/null || true
            fi
            ((failures == 0))
        ) || failures=$((failures + 1))
        # A saver whose first mouse report was this move took it as where the
        # pointer is, not as travel: then it takes a second one.
        status=
        for move in first second; do
            expect 0 "DISPLAY=:99 xdotool mousemove_relative 10 10"
            for _ in $(seq 20); do
                kill -0 "$saver" 2>/dev/null || { status=0; wait "$saver" || status=$?; break 2; }
                sleep 0.1
            done
            [[ $move == first ]] && echo "check-readme: NOTE: the first move only told the saver where the pointer is" >&2
        done
        [[ "$status" == 0 ]] || fail "the saver did not end with 0 when xdotool moved the mouse (${status:-still running})"
        saver=
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
fi

# The Wayland walk-through, under a headless sway of its own. Sway refuses to
# run as root: then it runs as an ordinary user made for it. The idle
# daemon's lines wait five minutes, so only their text is checked; the saver
# runs as written, and a key typed through the compositor ends it.
literal "swayidle -w timeout 300 'pockmark /s'"
literal "exec swayidle -w timeout 300 'pockmark /s'"
if command -v sway >/dev/null && command -v wtype >/dev/null; then
    (
        runtime=$work/sway-runtime
        mkdir -p "$runtime" && chmod 700 "$runtime"
        as_user=()
        if ((EUID == 0)); then
            id pockmark-sway >/dev/null 2>&1 ||
                useradd --system --no-create-home --shell /usr/sbin/nologin pockmark-sway
            chown pockmark-sway "$work" "$runtime"
            as_user=(runuser -u pockmark-sway --)
        fi
        echo "output * bg #336699 solid_color" >"$work/sway.config"
        env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
            WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
        sway=$!
        for _ in $(seq 100); do compgen -G "$runtime/wayland-*.lock" >/dev/null && break; sleep 0.1; done
        socket=$(compgen -G "$runtime/wayland-*.lock" | head -1)
        export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=${socket%.lock}
        unset DISPLAY
        # The background is up (its top left pixel is swaybg's colour), then the saver's first hole.
        for _ in $(seq 100); do
            [[ "$(grim -g "0,0 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -A n -t x1 | tr -d ' ')" == 336699 ]] && break
            sleep 0.1
        done
        grim "$work/before.png" || fail "grim cannot take the headless sway's screen"
        command="POCKMARK_DISPLAY=wayland build/pockmark /s"
        if literal "$command"; then
            SDL_AUDIODRIVER=dummy bash -c "$command" >"$work/wayland.txt" 2>&1 &
            saver=$!
            for _ in $(seq 100); do
                grim "$work/now.png" 2>/dev/null && ! cmp -s "$work/now.png" "$work/before.png" && break
                sleep 0.1
            done
            wtype -k Escape
            status=
            for _ in $(seq 50); do
                kill -0 "$saver" 2>/dev/null || { status=0; wait "$saver" || status=$?; break; }
                sleep 0.1
            done
            [[ "$status" == 0 ]] || { fail "the saver on Wayland did not end with 0 at a key (${status:-still running})"; kill "$saver" 2>/dev/null; }
        fi
        kill "$sway" 2>/dev/null || true
        wait "$sway" 2>/dev/null || true
        ((failures == 0))
    ) || failures=$((failures + 1))
else
    echo "check-readme: SKIPPED the Wayland walk-through: sway or wtype is not installed (scripts/setup.sh installs them)" >&2
fi

# The install as written, staged under a scratch DESTDIR rather than the real /usr.
DESTDIR=$work/destdir expect 0 "cmake --install build --prefix /usr"
# After run.sh alone, as the README has it: everything the install puts is built.
[[ -x $work/destdir/usr/libexec/xscreensaver/pockmark-hack ]] || fail "the install put no hack in libexec/xscreensaver"
[[ -s $work/destdir/usr/share/icons/hicolor/256x256/apps/pockmark.png ]] || fail "the install put no 256 x 256 icon"

# pockmark-shoot writes where it is run; here in a scratch folder, as the repository root.
(
    mkdir -p "$work/root" && ln -s "$PWD/build" "$work/root/build" && cd "$work/root"
    expect 0 "build/pockmark-shoot --seed 1 --holes 5 holes.png"
    [[ "$(head -c 4 holes.png | od -A n -t x1 | tr -d ' ')" == 89504e47 ]] || fail "pockmark-shoot wrote no PNG"
    expect 0 "build/pockmark-shoot --help"
    grep -q -- "--size" "$work/out.txt" || fail "pockmark-shoot --help does not mention --size"
    ((failures == 0))
) || failures=$((failures + 1))

# Builds for packages: without the tests (no GoogleTest, no Benchmark), and headless only.
expect 0 "cmake -S . -B build-package -DBUILD_TESTING=OFF && cmake --build build-package -j \"\$(nproc)\""
grep -qE "^(GTest|benchmark)_DIR:" build-package/CMakeCache.txt && fail "build-package still looked for GoogleTest or Benchmark"
expect 0 "cmake -S . -B build-headless -DBUILD_TESTING=OFF -DPOCKMARK_HEADLESS_ONLY=ON && cmake --build build-headless -j \"\$(nproc)\""
grep -q "^SDL2_" build-headless/CMakeCache.txt && fail "build-headless still looked for SDL2"
POCKMARK_DISPLAY=headless:320x240 POCKMARK_INPUT=docs/example-script.txt POCKMARK_SHOT=$work/shots \
    build-headless/pockmark /s ||
    fail "the headless-only build does not run headless"

expect 0 "bash scripts/check-hack-copies.sh build 1000"
tail -1 "$work/out.txt" >&2
expect 0 "bash scripts/measure-idle-cpu.sh build 60"
tail -1 "$work/out.txt" >&2

if ((failures)); then
    exit 1
fi
echo "check-readme: every command of README.md did what it says"
