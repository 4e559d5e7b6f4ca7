#!/usr/bin/env bash
# Checks, from the compile commands of build/ and a Win32 build (build-win32/,
# or the folder given, e.g. build-win32-i686/), that the Win32
# build compiles the saver's own files (host/, effect/, settings/, password/)
# by their paths, the same ones as the native build (all but host/main.cpp, the
# native start-up), and that every other file it compiles is in win32/, the
# compatibility layer. Also that no saver file says anything about Win32, and
# that win31.h is found in win32/include/ first, so the saver never sees the
# platform's header there.
#
#   scripts/win32-check-sources.sh [WIN32_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
win32_build=${1:-build-win32}

for build in build "$win32_build"; do
    [[ -f $build/compile_commands.json ]] || { echo "$0: $build/compile_commands.json is missing" >&2; exit 2; }
done

python3 - "$PWD" "$win32_build" <<'PY'
import json, os, sys

repo = sys.argv[1]
win32_build = sys.argv[2]
saver_dirs = ("host", "effect", "settings", "password")


def compiled(build):
    with open(os.path.join(repo, build, "compile_commands.json")) as f:
        entries = json.load(f)
    return {os.path.relpath(os.path.realpath(e["file"]), repo): e for e in entries}


native = compiled("build")
win32 = compiled(win32_build)
saver_native = {f for f in native if f.split(os.sep)[0] in saver_dirs}
saver_win32 = {f for f in win32 if f.split(os.sep)[0] in saver_dirs}
faults = []
expected = saver_native - {os.path.join("host", "main.cpp")}
if saver_win32 != expected:
    faults.append(f"saver files only in the native build: {sorted(expected - saver_win32)}; "
                  f"only in the Win32 build: {sorted(saver_win32 - expected)}")
others = sorted(f for f in win32 if f not in saver_win32 and f.split(os.sep)[0] != "win32")
if others:
    faults.append(f"the Win32 build compiles files outside the saver and win32/: {others}")
for f in sorted(saver_win32):
    command = win32[f].get("command") or " ".join(win32[f]["arguments"])
    first_include = command.split(" -I")[1].split()[0] if " -I" in command else ""
    if os.path.relpath(first_include, repo) != os.path.join("win32", "include") or "platform/include" in command:
        faults.append(f"{f} is not compiled against win32/include/win31.h first")
for directory in saver_dirs:
    for name in sorted(os.listdir(os.path.join(repo, directory))):
        path = os.path.join(repo, directory, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for mark in ("windows.h", "_WIN32", "win16::", "POCKMARK_WIN16_LAYER", "#if"):
            if mark in text:
                faults.append(f"{directory}/{name} mentions {mark}")
if faults:
    print("\n".join("FAIL: " + f for f in faults), file=sys.stderr)
    sys.exit(1)
print(f"{len(saver_win32)} saver files, compiled by the same paths in both builds; "
      f"{len(win32) - len(saver_win32)} Win32-specific files, all in win32/")
PY
