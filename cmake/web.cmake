# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a web page (emcmake only; scripts/web.sh configures it): kelvarn.js and
# kelvarn.wasm, the levels, the sounds and the font packed into kelvarn.data, the page and its
# icon, all in ${GAME_DIR}.
# The game catches what its rules and files throw (a file error becomes a message box):
# emscripten leaves catching out unless asked.
foreach(t kelvarn_core kelvarn_png kelvarn_sdl kelvarn)
  target_compile_options(${t} PRIVATE -fexceptions)
endforeach()
target_link_options(kelvarn PRIVATE -fexceptions)

set(KELVARN_WEB_SOUNDS "" CACHE FILEPATH
  "The sound library to ship (the desktop build makes it: build/game/sndfx.sdl)")
if(NOT EXISTS "${KELVARN_WEB_SOUNDS}")
  message(FATAL_ERROR "KELVARN_WEB_SOUNDS must name sndfx.sdl, made by the desktop build")
endif()
# The browser has no fonts for SDL_ttf to read: the system's DejaVu Sans goes into the page's
# data, at the path the game reads it from. Only the Latin letters and the punctuation are
# kept (fonttools' pyftsubset): the game's texts are English, and the whole fonts would be
# 0.7 MB of the download, compressed.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(web_font_chars "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+FFFD")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${KELVARN_FONT_DIR}/${font}")
    message(FATAL_ERROR "${KELVARN_FONT_DIR}/${font} not found: install fonts-dejavu-core")
  endif()
  set(kept ${CMAKE_BINARY_DIR}/web-fonts/${font})
  add_custom_command(OUTPUT ${kept}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
    COMMAND ${PYFTSUBSET} ${KELVARN_FONT_DIR}/${font} --unicodes=${web_font_chars}
      --layout-features=* --output-file=${kept}
    DEPENDS ${KELVARN_FONT_DIR}/${font} COMMENT "Keeping the Latin letters of ${font}" VERBATIM)
  list(APPEND web_fonts ${kept})
  list(APPEND web_data "${kept}@${KELVARN_FONT_DIR}/${font}")
endforeach()
add_custom_target(web_fonts DEPENDS ${web_fonts})
add_dependencies(kelvarn web_fonts)
# The game's own files, unpacked into its folder (platform/web/browser.cpp).
foreach(f ${LEVEL_FILES} ${KELVARN_WEB_SOUNDS})
  get_filename_component(n ${f} NAME)
  list(APPEND web_data "${f}@/kelvarn/${n}")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n-sEXPORTED_RUNTIME_METHODS=FS\n")
set(web_link_options
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  # SDL's audio calls two of emscripten's JavaScript helpers, named with a '$' that no shell
  # or make may touch: given in a response file.
  @${CMAKE_BINARY_DIR}/web-link.rsp
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/storage.js")
foreach(d ${web_data})
  list(APPEND web_link_options "SHELL:--preload-file '${d}'")
endforeach()
target_link_options(kelvarn PRIVATE ${web_link_options})
set_property(TARGET kelvarn APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/web/storage.js ${LEVEL_FILES} ${KELVARN_WEB_SOUNDS} ${web_fonts})
set_target_properties(kelvarn PROPERTIES SUFFIX ".js")

# The page, its icon, and the fonts' licence (the data carries the fonts).
add_custom_command(OUTPUT ${GAME_DIR}/index.html ${GAME_DIR}/icon.png ${GAME_DIR}/fonts-licence.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/index.html ${GAME_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/icon.png ${GAME_DIR}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSES/Bitstream-Vera.txt
    ${GAME_DIR}/fonts-licence.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/index.html ${CMAKE_SOURCE_DIR}/assets/icon.png
    ${CMAKE_SOURCE_DIR}/LICENSES/Bitstream-Vera.txt VERBATIM)
add_custom_target(web_page ALL DEPENDS ${GAME_DIR}/index.html ${GAME_DIR}/icon.png
  ${GAME_DIR}/fonts-licence.txt)
