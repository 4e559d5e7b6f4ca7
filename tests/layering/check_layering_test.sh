#!/usr/bin/env bash
# The layering check against small trees made here, one file each: a tree
# that keeps its layers passes, and each wrong include fails with its place
# named.
#
#   tests/layering/check_layering_test.sh CHECK_SCRIPT
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file | its one include line | what the check must print (empty: it passes)
cases=(
    'host/entry.cpp|#include "win31.h"|'
    'host/entry.cpp|#include "settings/texts.h"|'
    'effect/cycle.cpp|#include <cstdint>|'
    'platform/user/window.cpp|#include "../gdi/surface.h"|'
    'platform/display/sdl.cpp|#include "../mmsystem/audio.h"|'
    'platform/kernel/clock.cpp|#include "clock.h"|'
    'platform/gdi/font.cpp|#include <kernel/relay.h>|'
    'platform/display/x11_heads.cpp|#include <X11/extensions/Xinerama.h>|'
    'host/entry.cpp|#include "user/window.h"|host/entry.cpp:1: the saver includes "user/window.h"'
    'password/unlock.cpp|#include "platform/user/window.h"|password/unlock.cpp:1: the saver includes "platform/user/window.h"'
    'settings/texts.h|#include <unistd.h>|settings/texts.h:1: the saver includes <unistd.h>'
    'effect/hole.cpp|#include <SDL2/SDL.h>|effect/hole.cpp:1: the saver includes <SDL2/SDL.h>'
    'resources/ids.h|#include "../platform/kernel/module.h"|resources/ids.h:1: the saver includes "../platform/kernel/module.h"'
    'platform/kernel/icon.h|#include "../gdi/surface.h"|platform/kernel/icon.h:1: platform/kernel includes "../gdi/surface.h" from platform/gdi'
    'platform/gdi/text.cpp|#include "../user/window.h"|platform/gdi/text.cpp:1: platform/gdi includes "../user/window.h" from platform/user'
    'platform/gdi/stock.cpp|#include <user/focus.h>|platform/gdi/stock.cpp:1: platform/gdi includes <user/focus.h> from platform/user'
    'platform/display/sdl_input.cpp|#include "user/window.h"|platform/display/sdl_input.cpp:1: platform/display includes "user/window.h" from platform/user'
    'platform/mmsystem/sound.cpp|#include "../display/backend.h"|platform/mmsystem/sound.cpp:1: platform/mmsystem includes "../display/backend.h"'
    'platform/include/win31.h|#include "../kernel/handles.h"|platform/include/win31.h:1: platform/include includes "../kernel/handles.h"'
)

failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$entry"
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$include" >"$tree/$file"
    output=$(bash "$check" "$tree" 2>&1)
    status=$?
    if [[ -z $expected ]]; then
        if ((status != 0)); then
            echo "FAIL: $file with '$include' should pass, but: $output"
            failed=1
        fi
    elif ((status != 1)) || [[ $output != *"$expected"* ]]; then
        echo "FAIL: $file with '$include' should fail with '$expected' (exit $status): $output"
        failed=1
    fi
done
((failed == 0)) && echo "every case behaved"
exit "$failed"
