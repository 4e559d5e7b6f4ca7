#!/usr/bin/env bash
# Includes compiled as a file of a layer would be: in the folder where that
# layer's files compile, with its include flags from the build. An include of
# the layer itself or of one below compiles; one of a layer above is not
# found, however it is spelt.
#
#   tests/layering/include_probes_test.sh COMPILER LAYERS_TSV
#
# LAYERS_TSV has a line per layer: its name, its folder, then its flags, all
# separated by tabs (tests/CMakeLists.txt writes it).
set -uo pipefail
compiler=$1
layers=$2

declare -A folder_of flags_of
while IFS=$'\t' read -r name folder flags; do
    folder_of[$name]=$folder
    flags_of[$name]=$flags
done <"$layers"

# layer | its one include | compiles, or missing (the header is not found)
cases=(
    'pockmark_saver|"win31.h"|compiles'
    'pockmark_saver|"settings/settings.h"|compiles'
    'pockmark_saver|"resources/resource_ids.h"|compiles'
    'pockmark_saver|"platform/user/window.h"|missing'
    'pockmark_saver|"../platform/user/window.h"|missing'
    'pockmark_saver|"user/window.h"|missing'
    'pockmark_saver|"../user/window.h"|missing'
    'pockmark_saver|<kernel/module.h>|missing'
    'pockmark_saver|"startup.h"|missing'
    'pm_kernel|"relay.h"|compiles'
    'pm_kernel|"../gdi/dc.h"|missing'
    'pm_gdi|"dc.h"|compiles'
    'pm_gdi|"../kernel/relay.h"|compiles'
    'pm_gdi|<kernel/relay.h>|compiles'
    'pm_gdi|"user/focus.h"|missing'
    'pm_gdi|<user/focus.h>|missing'
    'pm_gdi|"../user/focus.h"|missing'
    'pm_gdi|"../mmsystem/audio.h"|missing'
    'pm_mmsystem|"../kernel/module.h"|compiles'
    'pm_mmsystem|"../gdi/surface.h"|missing'
    'pm_display|"../gdi/surface.h"|compiles'
    'pm_display|"../mmsystem/audio.h"|compiles'
    'pm_display|"../user/window.h"|missing'
    'pm_user|"../display/backend.h"|compiles'
    'pm_user|"window.h"|compiles'
    'pm_user|"../startup.h"|missing'
    'pm_platform|"user/user.h"|compiles'
)

failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r layer include expected <<<"$entry"
    if [[ -z ${folder_of[$layer]:-} ]]; then
        echo "FAIL: $layers has no line for $layer"
        failed=1
        continue
    fi
    IFS=$'\t' read -r -a flags <<<"${flags_of[$layer]}"
    # From standard input the compiler looks for "..." includes in the
    # folder it runs in, as it would beside a file there.
    output=$(cd "${folder_of[$layer]}" &&
             printf '#include %s\n' "$include" | "$compiler" -std=c++20 -fsyntax-only "${flags[@]}" -x c++ - 2>&1)
    status=$?
    header=${include:1:-1}
    if [[ $expected == compiles ]]; then
        if ((status != 0)); then
            echo "FAIL: $layer should compile #include $include, but: $output"
            failed=1
        fi
    elif ((status == 0)) || [[ $output != *"$header"*"No such file"* && $output != *"'$header' file not found"* ]]; then
        echo "FAIL: $layer should not find $include (exit $status): $output"
        failed=1
    fi
done
((failed == 0)) && echo "every include compiled or was not found as its layer says"
exit "$failed"
