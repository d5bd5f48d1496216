# Installation into the standard places, and the Debian package.

install(TARGETS sobery-molekulu
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
# The chemistry module, where the program looks for it (src/chemistry).
if(TARGET molchemistry AND NOT WIN32)
    install(TARGETS molchemistry LIBRARY DESTINATION ${MOL_CHEMISTRY_INSTALL_DIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/school.mol
    DESTINATION ${CMAKE_INSTALL_DATADIR}/sobery-molekulu/examples)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sobery-molekulu.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/sobery-molekulu.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/sobery-molekulu.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/sobery-molekulu.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/beaker.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME sobery-molekulu.svg)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/png/beaker-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME sobery-molekulu.png)
endforeach()

set(CPACK_PACKAGE_NAME "sobery-molekulu")
set(CPACK_PACKAGE_VENDOR "Команда «Собери молекулу»")
set(CPACK_PACKAGE_CONTACT "${MOL_MAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Собери молекулу: молекулы из атомов на уроках химии")
set(CPACK_PACKAGE_DESCRIPTION
    "A school chemistry program in Russian: a teacher builds molecules from atoms and bonds and saves them to a library; students assemble them and get a grade.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "sobery-molekulu")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# RDKit's libraries are loaded by the chemistry module; Boost's headers are
# needed only to build.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.2), libqt6gui6 (>= 6.2), libqt6widgets6 (>= 6.2), qt6-translations-l10n, libc6, libstdc++6, librdkit1 (>= 202209.3)")
if(TARGET Qt6::PrintSupport)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6printsupport6 (>= 6.2)")
endif()
set(CPACK_GENERATOR "DEB")
include(CPack)
