#!/usr/bin/env bash
# Installs, on Debian 12 and when missing, what the Win32 builds and their Wine
# tests need beyond scripts/setup.sh: mingw-w64, Wine (wine32 for the 32-bit
# build, with Debian's i386 architecture added), ImageMagick, Python and the X
# servers and tools.
set -euo pipefail

packages=(mingw-w64 wine wine64 wine32:i386 imagemagick python3 xvfb xserver-xephyr x11-utils xdotool)
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
