# Turns the Unicode Character Database (Debian's unicode-data) into the word class of the link patterns.
set(WORDLARK_UCD_DIR /usr/share/unicode CACHE PATH "Folder of the Unicode Character Database files")
set(WORDLARK_UCD_FILES
    ${WORDLARK_UCD_DIR}/DerivedCoreProperties.txt
    ${WORDLARK_UCD_DIR}/PropList.txt
    ${WORDLARK_UCD_DIR}/UnicodeData.txt)
foreach(file ${WORDLARK_UCD_FILES})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: install unicode-data (tools/setup.sh does)")
    endif()
endforeach()

add_executable(unicode_word_class ${CMAKE_CURRENT_SOURCE_DIR}/tools/unicode_word_class.cpp)

set(WORDLARK_UNICODE_HEADER ${WORDLARK_GENERATED_DIR}/unicode_word_ranges.h)
add_custom_command(
    OUTPUT ${WORDLARK_UNICODE_HEADER}
    COMMAND unicode_word_class ${WORDLARK_UCD_DIR} ${WORDLARK_UNICODE_HEADER}
    DEPENDS unicode_word_class ${WORDLARK_UCD_FILES}
    COMMENT "Generating the Unicode word class"
    VERBATIM)
list(APPEND WORDLARK_GENERATED_SOURCES ${WORDLARK_UNICODE_HEADER})
