#!/usr/bin/env bash
# Installs what Pockmark needs on Debian 12 (when missing) and builds it into build/.
#
#   scripts/setup.sh [--run | --package | --measure | --sanitize] [TARGET...]
#
# With --run it installs only what building and running the program needs (no
# test libraries, no clang, no extra X servers) and configures a new build/
# without the tests. With --package it installs what building and checking
# the Debian package needs, and builds nothing. With --measure it installs
# what scripts/measure-display.sh needs beside the build (the X server, the
# xscreensaver hacks it measures beside, sway), and builds nothing. With --sanitize it builds into
# build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer instead.
# With targets it builds only those (for instance `pockmark`, the program and
# its help file); else everything.
set -euo pipefail
cd "$(dirname "$0")/.."

# To build and run the program.
run=(build-essential cmake ninja-build pkg-config
     libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libx11-dev libxcb1-dev libxcb-shm0-dev libxinerama-dev libxext-dev
     libwayland-dev wayland-protocols libxkbcommon-dev
     fonts-liberation fonts-dejavu-core)
# To build and check the Debian package (scripts/check-package.sh).
package=("${run[@]}" debhelper dpkg-dev lintian git xvfb x11-apps x11-utils x11-xserver-utils)
# To build and run every test.
test=("${run[@]}" git libgtest-dev libgmock-dev libbenchmark-dev libxfixes-dev libxdamage-dev
      xvfb xdotool x11-apps x11-utils x11-xserver-utils xserver-xephyr openbox
      xscreensaver xscreensaver-data desktop-file-utils man-db mandoc appstream
      clang-14 libclang-rt-14-dev
      sway swaybg grim wtype weston strace stress)
# To measure on a real display beside xscreensaver's hacks (scripts/measure-display.sh).
measure=("${run[@]}" libxdamage-dev xvfb xscreensaver xscreensaver-data xscreensaver-data-extra sway wtype)
mode=test
case "${1:-}" in
    --run | --package | --measure | --sanitize) mode=${1#--}; shift ;;
esac
case $mode in
    run) packages=("${run[@]}") ;;
    package) packages=("${package[@]}") ;;
    measure) packages=("${measure[@]}") ;;
    *) packages=("${test[@]}") ;;
esac
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    if ((EUID != 0)); then
        echo "$0: these Debian packages are missing: ${missing[*]}" >&2
        echo "Install them as root, then run this again:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ $mode == package || $mode == measure ]] && exit 0

build=build
options=(-DBUILD_TESTING=ON)
if [[ $mode == sanitize ]]; then
    build=build-asan
    options+=(-DPOCKMARK_SANITIZE=ON -DPOCKMARK_BENCHMARKS=OFF)
elif [[ $mode == run ]]; then
    # A build of the tests made earlier stays one; a new build has none.
    options=()
    [[ -f $build/CMakeCache.txt ]] || options=(-DBUILD_TESTING=OFF)
fi
cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
if (($#)); then
    cmake --build "$build" --target "$@"
else
    cmake --build "$build"
fi
