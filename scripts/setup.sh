#!/usr/bin/env bash
# Installs what Pockmark needs on Debian 12 (when missing) and builds it into build/.
#
#   scripts/setup.sh [--sanitize] [TARGET...]
#
# With --sanitize it builds into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer instead. With targets it builds only those (for
# instance `pockmark`, the program and its help file); else everything.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config git
          libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libfreetype-dev libpng-dev libx11-dev libxcb1-dev libxinerama-dev libxfixes-dev libxext-dev libxdamage-dev
          fonts-liberation fonts-dejavu-core
          xvfb xdotool x11-apps x11-utils x11-xserver-utils xserver-xephyr openbox
          xscreensaver xscreensaver-data desktop-file-utils man-db
          clang-14 libclang-rt-14-dev
          libwayland-dev wayland-protocols libxkbcommon-dev sway swaybg grim wtype)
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

build=build
options=()
if [[ "${1:-}" == "--sanitize" ]]; then
    shift
    build=build-asan
    options=(-DPOCKMARK_SANITIZE=ON -DPOCKMARK_BENCHMARKS=OFF)
fi
cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
if (($#)); then
    cmake --build "$build" --target "$@"
else
    cmake --build "$build"
fi
