#!/usr/bin/env bash
# Installs what Pockmark needs on Debian 12 (when missing) and builds it into build/.
# With --sanitize it builds into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config git
          libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libfreetype-dev libpng-dev libx11-dev libxfixes-dev
          fonts-liberation fonts-dejavu-core
          xvfb xdotool x11-apps)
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

if [[ "${1:-}" == "--sanitize" ]]; then
    cmake -S . -B build-asan -G Ninja -DPOCKMARK_SANITIZE=ON -DPOCKMARK_BENCHMARKS=OFF >/dev/null
    cmake --build build-asan
else
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build
fi
