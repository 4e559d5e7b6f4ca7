#!/usr/bin/env bash
# Measures how long the program takes, and how much memory it uses at most,
# on the inputs that once hung it or used up its memory: an input script of
# /dev/zero, FIFOs that nothing writes or reads, a 16384 x 16384 desktop
# picture, a headless size past 32 bits and a trace on a full disk. Usage:
#
#   scripts/measure-bad-inputs.sh [BUILD_DIR]
#
# Each line gives the case, the exit code, the wall time, the largest
# resident memory and the first line the program wrote on standard error.
set -euo pipefail
build=${1:-build}
program="$build/pockmark"
[[ -x "$program" ]] || { echo "$0: $program is not built" >&2; exit 2; }
command -v python3 >/dev/null || { echo "$0: needs python3 (apt-get install python3)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "$0: needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo"
mkdir "$work/windows" "$work/runtime"
echo "100 key A" >"$work/script.txt"
# A two-colour 16384 x 16384 PNG, some 100 kB.
python3 - "$work/huge.png" <<'PY'
import struct, sys, zlib
side = 16384
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
packer = zlib.compressobj(9)
row = bytes(1 + side // 8)
data = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 3, 0, 0, 0))
              + chunk(b"PLTE", bytes([0, 128, 128, 255, 255, 255])) + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY

measure() {
    local label=$1
    shift
    local status=0
    env POCKMARK_WINDIR="$work/windows" XDG_RUNTIME_DIR="$work/runtime" POCKMARK_DISPLAY=headless:640x480 \
        POCKMARK_INPUT="$work/script.txt" POCKMARK_LIMIT_MS=1000 "$@" \
        timeout 20 /usr/bin/time -o "$work/time" -f "%e s, %M kB" "$program" /s 2>"$work/errors" || status=$?
    printf '%-30s exit %-3s %-22s %s\n' "$label" "$status" "$(cat "$work/time" | tail -1)" \
        "$(grep -v 'Command exited' "$work/errors" | head -1)"
}

measure "good run" POCKMARK_TICKS=0
measure "input /dev/zero" POCKMARK_INPUT=/dev/zero
measure "input FIFO" POCKMARK_INPUT="$work/fifo"
measure "desktop FIFO" POCKMARK_DESKTOP="$work/fifo"
measure "trace FIFO" POCKMARK_TRACE="$work/fifo"
measure "trace /dev/full" POCKMARK_TRACE=/dev/full
measure "headless:4294967936x480" POCKMARK_DISPLAY=headless:4294967936x480
measure "16384 x 16384 desktop" POCKMARK_DESKTOP="$work/huge.png"
