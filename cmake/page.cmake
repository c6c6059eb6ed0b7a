# Builds the page with npm and turns it, with the configuration and icons, into generated C++.
set(WORDLARK_UI_DIR ${CMAKE_CURRENT_SOURCE_DIR}/ui)
set(WORDLARK_DIST_DIR ${CMAKE_BINARY_DIR}/page)
set(WORDLARK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${WORDLARK_GENERATED_DIR})

file(GLOB_RECURSE WORDLARK_UI_SOURCES CONFIGURE_DEPENDS
    ${WORDLARK_UI_DIR}/src/*
    ${WORDLARK_UI_DIR}/index.html
    ${WORDLARK_UI_DIR}/package.json
    ${WORDLARK_UI_DIR}/vite.config.*
    ${WORDLARK_UI_DIR}/tsconfig*.json
    ${CMAKE_CURRENT_SOURCE_DIR}/config/app.json
    ${CMAKE_CURRENT_SOURCE_DIR}/config/hotkey_keys.json)

set(WORDLARK_PAGE_STAMP ${CMAKE_BINARY_DIR}/page.stamp)
add_custom_command(
    OUTPUT ${WORDLARK_PAGE_STAMP}
    COMMAND ${CMAKE_COMMAND} -E env WORDLARK_PAGE_DIR=${WORDLARK_DIST_DIR} npm run --silent build
    COMMAND ${CMAKE_COMMAND} -E touch ${WORDLARK_PAGE_STAMP}
    WORKING_DIRECTORY ${WORDLARK_UI_DIR}
    DEPENDS ${WORDLARK_UI_SOURCES}
    COMMENT "Building the page"
    VERBATIM)

add_executable(embed_context ${CMAKE_CURRENT_SOURCE_DIR}/tools/embed_context.cpp)
target_link_libraries(embed_context PRIVATE nlohmann_json::nlohmann_json PkgConfig::BROTLI
    PkgConfig::PNG PkgConfig::GIO)

file(GLOB WORDLARK_CONFIG_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/config/*.json
    ${CMAKE_CURRENT_SOURCE_DIR}/config/*.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/config/capabilities/*.json
    ${CMAKE_CURRENT_SOURCE_DIR}/config/icons/*)
set(WORDLARK_GENERATED_SOURCES ${WORDLARK_GENERATED_DIR}/embedded_context.cpp)
add_custom_command(
    OUTPUT ${WORDLARK_GENERATED_SOURCES}
    COMMAND embed_context ${CMAKE_CURRENT_SOURCE_DIR}/config ${WORDLARK_DIST_DIR}
            ${WORDLARK_GENERATED_DIR}/embedded_context.cpp
    DEPENDS embed_context ${WORDLARK_PAGE_STAMP} ${WORDLARK_CONFIG_FILES}
    COMMENT "Embedding the page files and the application configuration"
    VERBATIM)
