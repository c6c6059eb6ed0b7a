# The Wayland session's protocols: C code that wayland-scanner generates from their XML, built into the
# program with the backend (src/session/wayland/) that speaks them.
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
pkg_check_modules(GTK_LAYER_SHELL REQUIRED IMPORTED_TARGET gtk-layer-shell-0)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER)
    find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
endif()

set(WORDLARK_WAYLAND_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/session/wayland)
set(WORDLARK_WAYLAND_GENERATED ${CMAKE_BINARY_DIR}/generated/wayland)
file(MAKE_DIRECTORY ${WORDLARK_WAYLAND_GENERATED})

# KWin's own protocols come with Debian's plasma-wayland-protocols; the wlroots ones Debian 12 does not
# ship, so their XML lives in protocols/.
find_path(WORDLARK_PLASMA_PROTOCOLS plasma-window-management.xml
    PATHS /usr/share/plasma-wayland-protocols REQUIRED NO_DEFAULT_PATH)
file(GLOB WORDLARK_WAYLAND_PROTOCOLS CONFIGURE_DEPENDS ${WORDLARK_WAYLAND_DIR}/protocols/*.xml)
list(APPEND WORDLARK_WAYLAND_PROTOCOLS ${WORDLARK_PLASMA_PROTOCOLS}/plasma-window-management.xml)

# Client code for one protocol's XML into ${WORDLARK_WAYLAND_GENERATED}; its files are appended to `out`.
function(wordlark_wayland_protocol xml out)
    get_filename_component(name ${xml} NAME_WE)
    set(header ${WORDLARK_WAYLAND_GENERATED}/${name}-client-protocol.h)
    set(code ${WORDLARK_WAYLAND_GENERATED}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header} ${code}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
        DEPENDS ${xml}
        COMMENT "Generating the ${name} protocol's client code")
    set(${out} ${${out}} ${header} ${code} PARENT_SCOPE)
endfunction()

set(WORDLARK_WAYLAND_PROTOCOL_SOURCES)
foreach(xml ${WORDLARK_WAYLAND_PROTOCOLS})
    wordlark_wayland_protocol(${xml} WORDLARK_WAYLAND_PROTOCOL_SOURCES)
endforeach()
