# Installing like a game: bin/nightjam, the content under share/nightjam/content
# (where the game looks for it next to ../share), a desktop entry, icons,
# AppStream metadata, a manual page and the package's copyright and changelog;
# `cpack -G DEB` builds a Debian package from the same rules.
include(GNUInstallDirs)

set(NIGHTJAM_APP_ID io.nightjam.Nightjam)
set(NIGHTJAM_MAINTAINER "nightjam developers <maintainers@nightjam.io>")
set(NIGHTJAM_HOMEPAGE "https://nightjam.io/")
set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_out ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS nightjam RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nightjam/content
        PATTERN "README.md" EXCLUDE PATTERN "STORY.md" EXCLUDE)
install(FILES ${_pkg}/${NIGHTJAM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/${NIGHTJAM_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Made from the SVG by packaging/make_icons.sh: what menus and docks without an SVG renderer show.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${_pkg}/icons/${size}x${size}/${NIGHTJAM_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
configure_file(${_pkg}/${NIGHTJAM_APP_ID}.metainfo.xml ${_out}/${NIGHTJAM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_out}/${NIGHTJAM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed as Debian wants them: gzip -9, no name or time inside.
configure_file(${_pkg}/nightjam.6 ${_out}/nightjam.6 @ONLY)
configure_file(${_pkg}/changelog ${_out}/changelog COPYONLY)
find_program(GZIP gzip REQUIRED)
foreach(doc nightjam.6 changelog)
  add_custom_command(OUTPUT ${_out}/${doc}.gz COMMAND ${GZIP} -9nkf ${_out}/${doc} DEPENDS ${_out}/${doc} VERBATIM)
endforeach()
add_custom_target(nightjam_docs ALL DEPENDS ${_out}/nightjam.6.gz ${_out}/changelog.gz)
install(FILES ${_out}/nightjam.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_pkg}/copyright ${_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME nightjam)
set(CPACK_PACKAGE_VENDOR "nightjam developers")
set(CPACK_PACKAGE_CONTACT "${NIGHTJAM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NIGHTJAM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NIGHTJAM_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "narrative game of an evening's overtime and a game jam")
# One paragraph a line; CPack indents them and marks the empty line between.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Act 1 is a fake computer desktop on a working evening: a group chat, a
work log of quiz questions, story dialogs, a game server's queue with its
advertisements, a music player, e-mails and achievements. Every reply moves
the evening's clock on, until midnight or the wrong file opened.

Act 2 is a 24-day game jam to manage: recruit a team, place the teammates
on a board of work areas, keep their mood up, spend in the shop and meet
one random event a round, until the judges give their verdict.

All text in the game is Chinese. It plays with the mouse, the keyboard or a
game pad, and saves into slots, an auto-save and a quick save.")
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
# Debian keeps games in /usr/games (on every user's PATH); `cmake --install` keeps bin/.
set(CPACK_PRE_BUILD_SCRIPTS ${_pkg}/DebLayout.cmake)
include(CPack)

if(NIGHTJAM_BUILD_TESTS)
  add_test(NAME InstallLayout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${PROJECT_BINARY_DIR}/install-check
                   -P ${PROJECT_SOURCE_DIR}/packaging/CheckInstall.cmake)
endif()
