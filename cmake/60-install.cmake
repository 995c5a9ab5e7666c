# Installing like any Linux game: `cmake --install build [--prefix P]`, DESTDIR works.
#
#   bin/kelvarn                          the launcher players start (from the menu or a shell)
#   libexec/kelvarn/kelvarn              the game itself
#   share/kelvarn/                       the levels and sndfx.sdl, read-only
#   share/applications/kelvarn.desktop   the menu entry
#   share/icons/hicolor/NxN/apps/        the icon, made from assets/icon.png
#   share/metainfo/                      the AppStream description for software centres
#
# The game keeps its files in its current folder; the launcher gives it one of the player's own
# under $XDG_DATA_HOME/kelvarn, so the saved game never lands in a system folder.
include(GNUInstallDirs)

if(NOT TARGET kelvarn)
  message(STATUS "Kelvarn: no game executable yet, so nothing to install")
  return()
endif()

set(KELVARN_INSTALL_EXEDIR "${CMAKE_INSTALL_LIBEXECDIR}/kelvarn")
set(KELVARN_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/kelvarn")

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
kelvarn_launcher_path(KELVARN_LAUNCHER_EXE "${KELVARN_INSTALL_EXEDIR}/kelvarn"
  "${CMAKE_INSTALL_FULL_LIBEXECDIR}/kelvarn/kelvarn")
kelvarn_launcher_path(KELVARN_LAUNCHER_DATA "${KELVARN_INSTALL_DATADIR}"
  "${CMAKE_INSTALL_FULL_DATADIR}/kelvarn")
configure_file(${CMAKE_SOURCE_DIR}/dist/kelvarn.in ${CMAKE_BINARY_DIR}/dist/kelvarn @ONLY)

install(TARGETS kelvarn RUNTIME DESTINATION "${KELVARN_INSTALL_EXEDIR}")
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/kelvarn DESTINATION "${CMAKE_INSTALL_BINDIR}")
# What the build put beside the game: the levels as copied and the packed sounds.
install(FILES ${LEVEL_OUTPUTS} ${GAME_DIR}/sndfx.sdl DESTINATION "${KELVARN_INSTALL_DATADIR}")
install(FILES ${CMAKE_SOURCE_DIR}/dist/kelvarn.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.github.kelvarn.Kelvarn.metainfo.xml
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# --- the menu icons: every size the desktops ask for, scaled from the one picture ------------
set(KELVARN_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/icon.png)
if(NOT EXISTS ${KELVARN_ICON_SOURCE})
  message(WARNING "Kelvarn: assets/icon.png is missing, so the menu entry gets no icon")
  return()
endif()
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
