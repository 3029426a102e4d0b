# Installing like a game: bin/nightjam, the content under share/nightjam/content
# (where the game looks for it next to ../share), a desktop entry, an icon and
# AppStream metadata; `cpack -G DEB` builds a Debian package from the same rules.
include(GNUInstallDirs)

set(NIGHTJAM_APP_ID io.nightjam.Nightjam)

install(TARGETS nightjam RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nightjam/content
        PATTERN "README.md" EXCLUDE PATTERN "STORY.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${NIGHTJAM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${NIGHTJAM_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${NIGHTJAM_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/${NIGHTJAM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${NIGHTJAM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME nightjam)
set(CPACK_PACKAGE_VENDOR "nightjam")
set(CPACK_PACKAGE_CONTACT "nightjam developers <nightjam@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Narrative game: a working evening on a fake desktop, then a game jam")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries are found from the binary; the fonts the game draws its text with are not, nor the
# sound library, which the game opens itself when sound starts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0 (>= 2.6.0), fonts-wqy-microhei | fonts-noto-cjk, fonts-dejavu-core, fontconfig")
# The read-aloud voice, opened at run time like the mixer; without it the setting says what to install.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "espeak-ng")
include(CPack)

if(NIGHTJAM_BUILD_TESTS)
  add_test(NAME InstallLayout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${PROJECT_BINARY_DIR}/install-check
                   -P ${PROJECT_SOURCE_DIR}/packaging/CheckInstall.cmake)
endif()
