# SPDX-License-Identifier: GPL-3.0-or-later
# Installing like any Linux game: `cmake --install build [--prefix P]`, DESTDIR works.
#
#   bin/kelvarn                          the launcher players start (from the menu or a shell)
#   libexec/kelvarn/kelvarn              the game itself
#   share/kelvarn/                       the levels and sndfx.sdl, read-only
#   share/applications/kelvarn.desktop   the menu entry
#   share/icons/hicolor/NxN/apps/        the icon, made from assets/icon.png
#   share/metainfo/                      the AppStream description for software centres
#   share/man/man6/kelvarn.6.gz          the manual page
#
# With -DKELVARN_DEB=ON the layout is the one Debian gives games: the launcher in games/, the
# data in share/games/kelvarn, and the notice and change log in share/doc/kelvarn
# (debian/rules builds the package with it).
#
# The game keeps its files in its current folder; the launcher gives it one of the player's own
# under $XDG_DATA_HOME/kelvarn, so the saved game never lands in a system folder.
if(KELVARN_DEB)
  set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the launcher goes")
  set(KELVARN_INSTALL_DATADIR share/games/kelvarn CACHE PATH "Where the levels and sounds go")
else()
  set(KELVARN_INSTALL_DATADIR share/kelvarn CACHE PATH "Where the levels and sounds go")
endif()
set(KELVARN_INSTALL_EXEDIR libexec/kelvarn CACHE PATH "Where the game's executable goes")
include(GNUInstallDirs)

# The launcher finds the game relative to its own folder, so the installation can be moved to
# any prefix. Only folders a packager gave as absolute paths are written in as they stand.
function(kelvarn_launcher_path out dir full)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${dir}")
    set(path "${full}")
  else()
    file(RELATIVE_PATH path "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    if(path STREQUAL "")
      set(path ".")
    endif()
  endif()
  # The launcher holds it in single quotes.
  string(REPLACE "'" "'\\''" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
foreach(dir EXEDIR DATADIR)
  if(IS_ABSOLUTE "${KELVARN_INSTALL_${dir}}")
    set(KELVARN_INSTALL_FULL_${dir} "${KELVARN_INSTALL_${dir}}")
  else()
    set(KELVARN_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${KELVARN_INSTALL_${dir}}")
  endif()
endforeach()
kelvarn_launcher_path(KELVARN_LAUNCHER_EXE "${KELVARN_INSTALL_EXEDIR}/kelvarn"
  "${KELVARN_INSTALL_FULL_EXEDIR}/kelvarn")
kelvarn_launcher_path(KELVARN_LAUNCHER_DATA "${KELVARN_INSTALL_DATADIR}" "${KELVARN_INSTALL_FULL_DATADIR}")
configure_file(${CMAKE_SOURCE_DIR}/dist/kelvarn.in ${CMAKE_BINARY_DIR}/dist/kelvarn @ONLY)

install(TARGETS kelvarn RUNTIME DESTINATION "${KELVARN_INSTALL_EXEDIR}")
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/kelvarn DESTINATION "${CMAKE_INSTALL_BINDIR}")
# What the build put beside the game: the levels as copied and the packed sounds.
install(FILES ${LEVEL_OUTPUTS} ${GAME_DIR}/sndfx.sdl DESTINATION "${KELVARN_INSTALL_DATADIR}")
install(FILES ${CMAKE_SOURCE_DIR}/dist/kelvarn.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The AppStream id claims no domain: the project has no home on the web of its own yet, and an id
# is kept for good once software centres know it. The first label is no top-level domain, so the
# id can never name someone else's site.
set(KELVARN_APPSTREAM_ID kelvarn.game.kelvarn)
# The metainfo names a home page and a screenshot only once the project has a public place for
# them; an address that leads nowhere would be worse than none.
set(KELVARN_HOMEPAGE_URL "" CACHE STRING "The project's home page, for the metainfo (https://...)")
set(KELVARN_SCREENSHOT_URL "" CACHE STRING
  "Where dist/screenshots/level1.png is published, for the metainfo (https://...)")
set(KELVARN_METAINFO_LINKS "")
if(KELVARN_HOMEPAGE_URL)
  string(APPEND KELVARN_METAINFO_LINKS "  <url type=\"homepage\">${KELVARN_HOMEPAGE_URL}</url>\n")
endif()
if(KELVARN_SCREENSHOT_URL)
  string(APPEND KELVARN_METAINFO_LINKS "  <screenshots>\n    <screenshot type=\"default\">\n"
    "      <caption>A level in play: both halves of the board with their walls, cannons and houses</caption>\n"
    "      <image>${KELVARN_SCREENSHOT_URL}</image>\n    </screenshot>\n  </screenshots>\n")
endif()
set(KELVARN_METAINFO ${CMAKE_BINARY_DIR}/dist/${KELVARN_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/dist/kelvarn.metainfo.xml.in ${KELVARN_METAINFO} @ONLY)
install(FILES ${KELVARN_METAINFO} DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# --- the manual page, naming the data folder where it is installed -----------------------
# Made at install time, so that it names the folder of `--prefix` as the launcher finds it.
set(KELVARN_MAN_WORK ${CMAKE_BINARY_DIR}/dist/man)
if(IS_ABSOLUTE "${KELVARN_INSTALL_DATADIR}")
  set(man_datadir "${KELVARN_INSTALL_DATADIR}")
else()
  set(man_datadir "\${CMAKE_INSTALL_PREFIX}/${KELVARN_INSTALL_DATADIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_MANDIR}")
  set(man_dir "${CMAKE_INSTALL_MANDIR}/man6")
else()
  set(man_dir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6")
endif()
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(KELVARN_INSTALL_FULL_DATADIR \"${man_datadir}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/dist/kelvarn.6.in\" \"${KELVARN_MAN_WORK}/kelvarn.6\" @ONLY)
  # -n leaves the time stamp out, so the same page always gives the same file.
  execute_process(COMMAND gzip -9nkf \"${KELVARN_MAN_WORK}/kelvarn.6\" COMMAND_ERROR_IS_FATAL ANY)
  file(INSTALL DESTINATION \"${man_dir}\" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES \"${KELVARN_MAN_WORK}/kelvarn.6.gz\")
")

# --- the menu icons: every size the desktops ask for, scaled from the one picture ------------
set(KELVARN_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/icon.png)
find_program(KELVARN_IMAGEMAGICK NAMES magick convert)
if(NOT KELVARN_IMAGEMAGICK)
  message(FATAL_ERROR "Kelvarn: ImageMagick is needed to make the menu icons from assets/icon.png.\n"
    "Install it with `apt-get install imagemagick` (scripts/setup.sh does that).")
endif()
set(KELVARN_ICON_OUTPUTS)
foreach(size 16 22 24 32 48 64 128 256)
  set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
  # Point sampling keeps the pixel art's hard edges; -strip leaves out the time stamps, so the
  # same picture always gives the same file.
  add_custom_command(OUTPUT ${dir}/kelvarn.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${KELVARN_IMAGEMAGICK} ${KELVARN_ICON_SOURCE} -filter point -resize ${size}x${size} -strip
      PNG32:${dir}/kelvarn.png
    DEPENDS ${KELVARN_ICON_SOURCE}
    COMMENT "Scaling the menu icon to ${size} px" VERBATIM)
  list(APPEND KELVARN_ICON_OUTPUTS ${dir}/kelvarn.png)
  install(FILES ${dir}/kelvarn.png DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(kelvarn_icons ALL DEPENDS ${KELVARN_ICON_OUTPUTS})
