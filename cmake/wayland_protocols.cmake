# The Wayland protocols the display speaks, as C code that wayland-scanner
# makes from their XML: xdg-shell and xdg-output from wayland-protocols, the
# wlroots ones and the virtual keyboard from the project's own definitions in
# platform/display/protocols (the virtual devices are the tests' only).
set(wayland_generated ${CMAKE_BINARY_DIR}/generated/wayland)
set(wayland_protocol_files
    ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
    ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
    ${CMAKE_SOURCE_DIR}/platform/display/protocols/wlr-layer-shell-unstable-v1.xml
    ${CMAKE_SOURCE_DIR}/platform/display/protocols/wlr-screencopy-unstable-v1.xml
    ${CMAKE_SOURCE_DIR}/platform/display/protocols/wlr-input-inhibitor-unstable-v1.xml
    ${CMAKE_SOURCE_DIR}/platform/display/protocols/wlr-virtual-pointer-unstable-v1.xml
    ${CMAKE_SOURCE_DIR}/platform/display/protocols/virtual-keyboard-unstable-v1.xml)
set(wayland_protocol_sources)
foreach(xml ${wayland_protocol_files})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
        OUTPUT ${wayland_generated}/${name}-client.h ${wayland_generated}/${name}.c
        COMMAND ${CMAKE_COMMAND} -E make_directory ${wayland_generated}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${wayland_generated}/${name}-client.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${wayland_generated}/${name}.c
        DEPENDS ${xml}
        COMMENT "Generating the ${name} protocol")
    list(APPEND wayland_protocol_sources ${wayland_generated}/${name}.c ${wayland_generated}/${name}-client.h)
endforeach()
add_library(pm_wayland_protocols STATIC ${wayland_protocol_sources})
target_include_directories(pm_wayland_protocols PUBLIC ${wayland_generated})
target_link_libraries(pm_wayland_protocols PUBLIC PkgConfig::WAYLAND)
