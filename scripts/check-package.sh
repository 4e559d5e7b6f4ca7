#!/usr/bin/env bash
# Builds the Debian package and checks it as a distribution and a user meet it:
#
#   scripts/xvfb-run-tests.sh scripts/check-package.sh
#
# The package is built from a copy of the checkout (so that nothing lands in or
# beside it) with `dpkg-buildpackage -us -uc -b`; lintian must find no error
# and no warning. As root it is then installed with apt-get, the installed
# program runs headless, the installed hack runs in the root window of the X
# display of DISPLAY as xscreensaver starts it, and the package is purged:
# every path it brought must be gone again.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
[[ -n "${DISPLAY:-}" ]] || { echo "$0: needs an X display (run it under scripts/xvfb-run-tests.sh)" >&2; exit 2; }
((EUID == 0)) || { echo "$0: installs the package with apt-get, so it runs as root" >&2; exit 2; }
if dpkg-query -W -f='${Status}' pockmark 2>/dev/null | grep -q "install ok installed"; then
    echo "$0: the package pockmark is installed already; this check would replace it" >&2
    exit 2
fi

work=$(mktemp -d)
chmod 755 "$work"  # apt reads the .deb as its own user
hack=
installed=
cleanup() {
    [[ -n "$hack" ]] && kill "$hack" 2>/dev/null
    wait 2>/dev/null || true
    [[ -n "$installed" ]] && apt-get purge -y -qq pockmark >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "check-package: $*" >&2
    failures=$((failures + 1))
}

# The checkout's files as git knows them, committed or not, without its builds.
mkdir "$work/pockmark"
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$work/pockmark"
(cd "$work/pockmark" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
    tail -30 "$work/build.log" >&2
    echo "check-package: dpkg-buildpackage failed" >&2
    exit 1
}
cd "$work"
deb=$(echo pockmark_*.deb)
[[ -f "$deb" ]] || { echo "check-package: dpkg-buildpackage made no pockmark_*.deb" >&2; exit 1; }
lintian --fail-on error,warning --info pockmark_*.changes >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'running with root' "$work/lintian.log")"
grep -q "^[EW]: " "$work/lintian.log" && fail "lintian warns: $(grep "^[EW]: " "$work/lintian.log")"

# What the package holds, and which of its paths were there before it.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/*$' >"$work/paths.txt"
while read -r path; do
    [[ -e "$path" || -L "$path" ]] || echo "$path"
done <"$work/paths.txt" >"$work/new-paths.txt"
for path in /usr/bin/pockmark /usr/libexec/xscreensaver/pockmark-hack /usr/share/xscreensaver/config/pockmark-hack.xml \
            /usr/share/pockmark/control.hlp /usr/share/man/man6/pockmark.6.gz /usr/share/man/man6/pockmark-hack.6.gz \
            /usr/share/applications/pockmark.desktop /usr/share/metainfo/example.pockmark.pockmark.metainfo.xml; do
    grep -qx "$path" "$work/paths.txt" || fail "the package lacks $path"
done
for size in 16 22 24 32 48 64 128 256; do
    grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/pockmark.png" "$work/paths.txt" ||
        fail "the package lacks the ${size} x ${size} icon"
done
grep -q "^/usr/share/doc/pockmark/LICENSE" "$work/paths.txt" && fail "the package installs the licence a second time"

export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y -qq "./$deb" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "check-package: apt-get install ./$deb failed" >&2
    exit 1
fi
installed=1

# The installed program, headless, with the README's example script.
POCKMARK_WINDIR=$work/windows POCKMARK_DISPLAY=headless:640x480 POCKMARK_INPUT=$source/docs/example-script.txt \
    POCKMARK_SHOT=$work/shots /usr/bin/pockmark /s || fail "the installed pockmark /s failed headless ($?)"
for shot in 0-desktop 3-after-the-wipe; do
    [[ -s $work/shots/$shot.png ]] || fail "the installed pockmark wrote no $shot.png"
done

# The installed hack, as xscreensaver starts it: its options from the settings
# page, its window in XSCREENSAVER_WINDOW (here the root window). It must
# draw holes into that window, and end when xscreensaver ends it.
xsetroot -solid '#336699'
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
xwd -root -out "$work/before.xwd"
XSCREENSAVER_WINDOW=$root XDG_RUNTIME_DIR=$work /usr/libexec/xscreensaver/pockmark-hack --root --holes 3 \
    2>"$work/hack.log" &
hack=$!
drawn=
for _ in $(seq 100); do
    kill -0 "$hack" 2>/dev/null || break
    xwd -root -out "$work/after.xwd"
    cmp -s "$work/before.xwd" "$work/after.xwd" || { drawn=1; break; }
    sleep 0.1
done
[[ -n "$drawn" ]] || fail "the installed hack drew nothing into the root window: $(cat "$work/hack.log")"
kill -TERM "$hack" 2>/dev/null || fail "the installed hack ended by itself: $(cat "$work/hack.log")"
status=0
wait "$hack" || status=$?
hack=
((status == 0 || status == 143)) || fail "the installed hack ended with $status when xscreensaver ended it"
compgen -G "$work/pockmark-hack.*" >/dev/null && fail "the installed hack left its Windows directory behind"

# Purged, the package leaves nothing: every path it brought is gone.
apt-get purge -y -qq pockmark >"$work/purge.log" 2>&1 || fail "apt-get purge pockmark failed: $(cat "$work/purge.log")"
installed=
dpkg-query -W -f='${Status}' pockmark 2>/dev/null | grep -q "installed" && fail "dpkg still lists pockmark"
while read -r path; do
    [[ -e "$path" || -L "$path" ]] && fail "the purged package left $path"
done <"$work/new-paths.txt"

if ((failures)); then
    exit 1
fi
echo "check-package: the package builds, lintian passes it, and it installs, runs and purges cleanly"
