#!/usr/bin/env bash
# Checks the install of a build as a user and a packager meet it:
#
#   scripts/check-install.sh [BUILD_DIR]
#
# `cmake --install` into another prefix and, staged under DESTDIR, into /usr:
# every file lands under the prefix (under DESTDIR when staged), the hack runs
# the program of its own install, `man` renders the manual page and finds it by
# name and mandoc finds nothing to lint in it, the desktop entry is valid, the
# icon is in the hicolor theme at each of its sizes, and the metainfo passes
# appstreamcli. (The end-to-end tests run the installed hack on an X display.)
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "check-install: $*" >&2
    failures=$((failures + 1))
}
expect_file() { [[ -f "$1" ]] || fail "missing $1"; }

# Into another prefix than the one configured.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null 2>"$work/notes.txt"
# xscreensaver reads settings pages from its own folder only: the install says so.
grep -qF "copy $prefix/share/xscreensaver/config/pockmark-hack.xml there" "$work/notes.txt" ||
    fail "an install into $prefix does not say where the settings page must go"
for file in bin/pockmark share/pockmark/control.hlp share/applications/pockmark.desktop \
            share/man/man6/pockmark.6 share/man/man6/pockmark-hack.6 \
            libexec/xscreensaver/pockmark-hack share/xscreensaver/config/pockmark-hack.xml \
            share/metainfo/example.pockmark.pockmark.metainfo.xml; do
    expect_file "$prefix/$file"
done
# The licence is the package's to install (Debian: in its copyright file).
[[ -e "$prefix/share/doc/pockmark/LICENSE" ]] && fail "the install puts the licence in share/doc"
[[ -x "$prefix/libexec/xscreensaver/pockmark-hack" ]] || fail "the hack is not executable"
grep -qF "\"$prefix/bin/pockmark\" /s" "$prefix/libexec/xscreensaver/pockmark-hack" ||
    fail "the hack does not run $prefix/bin/pockmark"

# Staged under DESTDIR for /usr: nothing outside DESTDIR, the hack runs /usr/bin/pockmark.
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/staged.log"
grep -v -e "^-- Install configuration" -e "^-- Installing: $stage/usr/" -e "^-- Up-to-date: $stage/usr/" \
    "$work/staged.log" && fail "a staged install wrote outside $stage/usr"
grep -qF '"/usr/bin/pockmark" /s' "$stage/usr/libexec/xscreensaver/pockmark-hack" ||
    fail "the staged hack does not run /usr/bin/pockmark"

# The manual page renders without warnings, mandoc finds nothing to say, and
# man finds both names (the hack's a link to the program's page).
mandoc -Tlint -W style "$prefix/share/man/man6/pockmark.6" >&2 || fail "mandoc -Tlint finds fault with the manual page"
[[ "$(readlink "$prefix/share/man/man6/pockmark-hack.6")" == pockmark.6 ]] ||
    fail "the hack's manual page is no link to pockmark.6"
man_errors=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/pockmark.6" 2>&1 >"$work/page.txt") ||
    fail "man -l failed"
[[ -z "$man_errors" ]] || fail "man -l warns: $man_errors"
grep -q "WHAT THE LOCK PROTECTS" "$work/page.txt" || fail "the manual page lacks its lock section"
for name in pockmark pockmark-hack; do
    MANPATH=$prefix/share/man man -w "$name" >/dev/null 2>&1 || fail "man does not find $name"
done
MANPATH=$prefix/share/man MANWIDTH=80 man pockmark-hack 2>/dev/null | grep -q "WHICH SETTINGS APPLY WHERE" ||
    fail "man pockmark-hack does not show the page"

# The desktop entry, and the icon its Icon=pockmark names.
desktop-file-validate "$prefix/share/applications/pockmark.desktop" || fail "desktop-file-validate complains"
grep -qx "Icon=pockmark" "$prefix/share/applications/pockmark.desktop" || fail "the entry names no icon pockmark"
# Each icon is a PNG of its folder's size, with colour and alpha (8-bit RGBA).
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/pockmark.png
    expect_file "$icon"
    header=$(od -A n -t x1 -N 26 "$icon" | tr -d ' \n')
    [[ "$header" == "89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$size" "$size")0806" ]] ||
        fail "the icon in ${size}x${size} is not a $size x $size RGBA PNG"
done

appstreamcli validate --no-net "$prefix/share/metainfo/example.pockmark.pockmark.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli finds fault with the metainfo: $(cat "$work/appstream.log")"

if ((failures)); then
    exit 1
fi
echo "check-install: the install into a prefix and under DESTDIR, the manual page, the desktop entry, the icons and the metainfo are right"
