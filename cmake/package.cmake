# The installed tree and the Debian package built from it (make package): the program, its stand-ins, the
# menu entry, the icons in the hicolor theme and the AppStream metadata, all below the prefix.

string(JSON WORDLARK_PRODUCT_NAME GET "${WORDLARK_APP_JSON}" identity productName)
string(JSON WORDLARK_IDENTIFIER GET "${WORDLARK_APP_JSON}" identity identifier)
string(JSON WORDLARK_PACKAGE_NAME GET "${WORDLARK_APP_JSON}" package packageName)
string(JSON WORDLARK_SUMMARY GET "${WORDLARK_APP_JSON}" package description)
string(JSON WORDLARK_SUPPORT_URL GET "${WORDLARK_APP_JSON}" deployment supportUrl)
string(JSON default_homepage GET "${WORDLARK_APP_JSON}" deployment homepage)
string(JSON default_maintainer GET "${WORDLARK_APP_JSON}" deployment packageMaintainer)
set(WORDLARK_HOMEPAGE "${default_homepage}" CACHE STRING "The home page the package names")
set(WORDLARK_PACKAGE_MAINTAINER "${default_maintainer}" CACHE STRING "The package's maintainer: Name <address>")
# The day this version was released, in the two forms AppStream and the Debian changelog write it.
set(WORDLARK_RELEASE_DATE 2026-12-16)
set(WORDLARK_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 00:00:00 +0000")

set(packaging ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS wordlark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${WORDLARK_STANDINS} RUNTIME DESTINATION ${WORDLARK_INSTALL_LIBEXEC})

file(READ ${packaging}/description.txt description)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${packaging}/description.txt)
string(STRIP "${description}" description)
# CPack puts the summary before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}")
# The long description's paragraphs, as the AppStream description wants them.
string(REGEX REPLACE "([^\n])\n([^\n])" "\\1 \\2" description "${description}")
string(REGEX REPLACE "\n+" "</p>\n    <p>" WORDLARK_DESCRIPTION_XML "<p>${description}</p>")
configure_file(${packaging}/entry.desktop.in ${generated}/${WORDLARK_IDENTIFIER}.desktop @ONLY)
configure_file(${packaging}/metainfo.xml.in ${generated}/${WORDLARK_IDENTIFIER}.metainfo.xml @ONLY)
install(FILES ${generated}/${WORDLARK_IDENTIFIER}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${WORDLARK_IDENTIFIER}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Each PNG of the bundle's icon list goes to the theme at its size: "NxN.png", or twice N for "NxN@2x.png".
string(JSON icon_count LENGTH "${WORDLARK_APP_JSON}" bundle icon)
math(EXPR last_icon "${icon_count} - 1")
foreach(index RANGE ${last_icon})
    string(JSON icon GET "${WORDLARK_APP_JSON}" bundle icon ${index})
    if(icon MATCHES "([0-9]+)x[0-9]+(@2x)?\\.png$")
        set(size ${CMAKE_MATCH_1})
        if(CMAKE_MATCH_2)
            math(EXPR size "${size} * 2")
        endif()
        install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/config/${icon}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${WORDLARK_IDENTIFIER}.png)
    endif()
endforeach()

# Debian wants the copyright and a changelog compressed without a timestamp in the package's doc folder.
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
execute_process(COMMAND gzip -9nc INPUT_FILE ${generated}/changelog OUTPUT_FILE ${generated}/changelog.gz
    COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${packaging}/copyright ${generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${WORDLARK_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${WORDLARK_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${WORDLARK_SUMMARY}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${WORDLARK_HOMEPAGE}")
set(CPACK_PACKAGE_CONTACT "${WORDLARK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
