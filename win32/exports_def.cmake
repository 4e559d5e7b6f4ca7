# Writes the Win32 module definition from the module's own: every procedure
# that it exports, under the same name and ordinal, is the Win32 entry of that
# procedure (Win32NAME, in win32/exports.cpp). On 32-bit Windows the entries
# are named as the system's calling convention decorates them: SUFFIX=@16 for
# their four arguments of 4 bytes.
#
#   cmake -DINPUT=resources/pockmark.def -DOUTPUT=pockmark32.def [-DSUFFIX=@16] -P exports_def.cmake
file(STRINGS ${INPUT} lines)
set(in_exports FALSE)
set(text "EXPORTS\n")
foreach(line IN LISTS lines)
    string(REGEX REPLACE ";.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    if(line STREQUAL "EXPORTS")
        set(in_exports TRUE)
    elseif(in_exports AND line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+@([0-9]+)$")
        string(APPEND text "    ${CMAKE_MATCH_1} = Win32${CMAKE_MATCH_1}${SUFFIX} @${CMAKE_MATCH_2}\n")
    elseif(in_exports)
        message(FATAL_ERROR "${INPUT}: not an export of the form NAME @ORDINAL: ${line}")
    endif()
endforeach()
file(WRITE ${OUTPUT} "${text}")
