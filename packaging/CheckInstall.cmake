# Installs the build into a scratch prefix and checks the layout a player's
# system gets: the game, its content where the game looks for it, the menu
# entry, the icon and the AppStream metadata; the installed game runs.
# cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${r})")
endif()
foreach(f bin/nightjam share/nightjam/content/Data/Chat/Characters.csv
          share/applications/io.nightjam.Nightjam.desktop
          share/icons/hicolor/scalable/apps/io.nightjam.Nightjam.svg
          share/icons/hicolor/48x48/apps/io.nightjam.Nightjam.png
          share/icons/hicolor/256x256/apps/io.nightjam.Nightjam.png
          share/metainfo/io.nightjam.Nightjam.metainfo.xml
          share/man/man6/nightjam.6.gz share/doc/nightjam/copyright share/doc/nightjam/changelog.gz)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "missing from the install: ${f}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/nightjam --version OUTPUT_VARIABLE out RESULT_VARIABLE r)
if(NOT r EQUAL 0 OR NOT out MATCHES "^nightjam [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "the installed game does not run: '${out}' (${r})")
endif()
file(REMOVE_RECURSE ${PREFIX})
