#!/usr/bin/env bash
# Checks the include layering of a source tree (the project's, by default):
#
#   scripts/check-layering.sh [ROOT]
#
# - The saver's files (host/, effect/, settings/, password/ and the headers in
#   resources/) include the platform's one header "win31.h", each other, and
#   the C++ standard library; nothing else.
# - A platform area includes only from itself and the areas below it:
#   kernel, then gdi and mmsystem, then display, then user. The platform's own
#   header in platform/include includes no area at all. This holds for
#   "user/focus.h", "../user/focus.h" and <user/focus.h> alike.
#
# The build keeps the same layers (cmake/layers.cmake); this is its backstop,
# which also catches what no build of this machine compiles.
#
# Each wrong include is printed as "file:line: what is wrong"; the script then
# exits with 1.
set -uo pipefail

root=${1:-"$(dirname "$0")/.."}
cd "$root" || { echo "$0: no such folder: $root" >&2; exit 2; }

standard_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
 chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
 csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution
 filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
 iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
 random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
 stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
 typeinfo unordered_map unordered_set utility valarray variant vector version "
standard_headers=${standard_headers//$'\n'/ }

# What each platform area may include from, itself included.
declare -A allowed=(
    [kernel]="kernel"
    [gdi]="gdi kernel"
    [mmsystem]="mmsystem kernel"
    [display]="display gdi mmsystem kernel"
    [user]="user display gdi mmsystem kernel"
    [include]=""
)

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# Prints "line<TAB>kind<TAB>name" for each #include of a file; kind is " or <.
includes_of() {
    grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$1" |
        sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]*)[">].*/\1\t\2\t\3/'
}

check_saver_file() {
    local file=$1 line kind name
    while IFS=$'\t' read -r line kind name; do
        if [[ $kind == '<' ]]; then
            [[ $standard_headers == *" $name "* ]] ||
                fail "$file:$line: the saver includes <$name>, which is not the C++ standard library"
        elif [[ $name != win31.h && ! $name =~ ^(host|effect|settings|password|resources)/[^.][^/]*$ ]]; then
            fail "$file:$line: the saver includes \"$name\"; it may include only \"win31.h\" and its own headers"
        fi
    done < <(includes_of "$file")
}

check_platform_file() {
    local file=$1 area=$2 line kind name target shown
    while IFS=$'\t' read -r line kind name; do
        if [[ $name == ../* ]]; then
            target=${name#../}
            target=${target%%/*}
        elif [[ $name == */* ]]; then
            target=${name%%/*}
        else
            continue  # a header of the same area, win31.h, or <cstdio>
        fi
        # <sys/stat.h> and <X11/Xlib.h> are the system's; <user/focus.h> is an area's.
        [[ $kind == '<' && -z ${allowed[$target]+an_area} ]] && continue
        if [[ $kind == '<' ]]; then shown="<$name>"; else shown="\"$name\""; fi
        [[ " ${allowed[$area]} " == *" $target "* ]] ||
            fail "$file:$line: platform/$area includes $shown from platform/$target, which it does not build on"
    done < <(includes_of "$file")
}

while IFS= read -r -d '' file; do
    check_saver_file "$file"
done < <(find host effect settings password -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null
         find resources -maxdepth 1 -type f -name '*.h' -print0 2>/dev/null)

for area in "${!allowed[@]}"; do
    [[ -d platform/$area ]] || continue
    while IFS= read -r -d '' file; do
        check_platform_file "$file" "$area"
    done < <(find "platform/$area" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done

if ((failures)); then
    echo "$0: $failures include(s) break the layering" >&2
    exit 1
fi
echo "layering: every include keeps to its layer"
