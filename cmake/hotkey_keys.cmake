# The key and modifier names of hotkey texts live in config/hotkey_keys.json alone: the page's recorder
# imports the file, and the accelerator parser compiles in the rows generated from it here.
add_executable(hotkey_keys ${CMAKE_CURRENT_SOURCE_DIR}/tools/hotkey_keys.cpp)
target_link_libraries(hotkey_keys PRIVATE nlohmann_json::nlohmann_json)

set(WORDLARK_HOTKEY_KEYS ${CMAKE_CURRENT_SOURCE_DIR}/config/hotkey_keys.json)
add_custom_command(
    OUTPUT ${WORDLARK_GENERATED_DIR}/hotkey_keys.inc
    COMMAND hotkey_keys ${WORDLARK_HOTKEY_KEYS} ${WORDLARK_GENERATED_DIR}/hotkey_keys.inc
    DEPENDS hotkey_keys ${WORDLARK_HOTKEY_KEYS}
    COMMENT "Generating the hotkey key names"
    VERBATIM)
list(APPEND WORDLARK_GENERATED_SOURCES ${WORDLARK_GENERATED_DIR}/hotkey_keys.inc)
