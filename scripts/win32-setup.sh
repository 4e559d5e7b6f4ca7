#!/usr/bin/env bash
# Installs, on Debian 12 and when missing, what the Win32 build and its Wine
# tests need beyond scripts/setup.sh: mingw-w64, Wine, ImageMagick and Python.
set -euo pipefail

packages=(mingw-w64 wine wine64 imagemagick python3 xvfb xdotool)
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
