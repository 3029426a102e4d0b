# Run by CPack on the staged package: the game moves from usr/bin to usr/games,
# where Debian keeps games (the content is still found at ../share/nightjam).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
if(EXISTS ${root}/usr/bin/nightjam)
  file(MAKE_DIRECTORY ${root}/usr/games)
  file(RENAME ${root}/usr/bin/nightjam ${root}/usr/games/nightjam)
  file(GLOB left ${root}/usr/bin/*)
  if(NOT left)
    file(REMOVE_RECURSE ${root}/usr/bin)
  endif()
endif()
