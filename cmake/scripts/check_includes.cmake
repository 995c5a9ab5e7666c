# SPDX-License-Identifier: GPL-3.0-or-later
# The include rules of the layers, checked on every build (cmake/include-rules.cmake); the test
# include_rules (check_includes_test.cmake) sees that a broken rule fails it:
#   cmake -DROOT=<source folder> [-DSTAMP=<file written when all hold>] -P check_includes.cmake
#
# 1. SDL is included only by the backend and the programs that draw or play with it directly;
#    the game, its toolkit, the tests of the core, the benchmarks and the fuzz targets never.
# 2. The rules and the game's model read no control: no file of RULES_DIRS includes the toolkit's
#    controls, the window, the form or the sound output. Of platform/ they may include only the
#    plain helpers in RULES_PLAIN_HEADERS, which are held to the same rule.
#
# RULES_EXCEPTIONS are the includes that break rule 2 today, each "header: the files that
# include it". An exception that no file needs any more fails the check too, so the list only
# shrinks: once a rule no longer includes the form, delete its name here. The aim is no
# exception at all.
cmake_minimum_required(VERSION 3.20)

# --- rule 1 ------------------------------------------------------------------------------
# The folders searched, and the places within them that may include SDL.
set(SDL_SEARCHED platform audio app board player opponent shell model effects headless tests bench
  fuzz tools)
set(SDL_PLACES
  platform/sdl/ audio/sdl/         # the backend
  platform/web/                    # its browser half
  tests/sdl/ bench/sdl/            # its tests and benchmarks
  bench/floor/                     # the empty SDL window the performance figures compare with
  tools/make_assets.cpp            # the picture tool, which reads and writes PNGs
  tools/pack_sounds.cpp)           # the sound packer, which converts rates with SDL's stream

# --- rule 2 ------------------------------------------------------------------------------
set(RULES_DIRS board player opponent shell model)
# Includes (as written between the quotes or brackets) that a rule may not name.
set(RULES_FORBIDDEN "^platform/" "^app/" "^audio/" "SDL")
# Plain helpers of platform/ that hold no control: reading a file (for the atomic save), and
# splitting text.
set(RULES_PLAIN_HEADERS platform/file_read.h platform/text_lines.h)
set(RULES_EXCEPTIONS)

# -----------------------------------------------------------------------------------------
if(NOT ROOT)
  message(FATAL_ERROR "check_includes: give the source folder as -DROOT=...")
endif()

# The headers named by the #include lines of FILE, into OUT.
function(includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(broken "")

set(globs "")
foreach(d ${SDL_SEARCHED})
  list(APPEND globs "${ROOT}/${d}/*.cpp" "${ROOT}/${d}/*.h")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${globs})
list(SORT files)
foreach(f ${files})
  set(allowed FALSE)
  foreach(place ${SDL_PLACES})
    string(FIND "${f}" "${place}" at)
    if(at EQUAL 0)
      set(allowed TRUE)
    endif()
  endforeach()
  if(allowed)
    continue()
  endif()
  includes_of("${ROOT}/${f}" names)
  foreach(name ${names})
    if(name MATCHES "^(SDL2/)?SDL")
      list(APPEND broken "${f} includes ${name}: only the SDL backend may include SDL")
    endif()
  endforeach()
endforeach()

# The exceptions as pairs "file|header".
set(excused "")
foreach(entry ${RULES_EXCEPTIONS})
  string(REGEX MATCH "^[^:]+" header "${entry}")
  string(REGEX REPLACE "^[^:]+:" "" names "${entry}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" names "${names}")
  foreach(f ${names})
    if(f)
      list(APPEND excused "${f}|${header}")
    endif()
  endforeach()
endforeach()
set(used "")

set(globs "")
foreach(d ${RULES_DIRS})
  list(APPEND globs "${ROOT}/${d}/*.cpp" "${ROOT}/${d}/*.h")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${globs})
foreach(h ${RULES_PLAIN_HEADERS})
  if(EXISTS "${ROOT}/${h}")
    list(APPEND files "${h}")
    string(REGEX REPLACE "\\.h$" ".cpp" cpp "${h}")
    if(EXISTS "${ROOT}/${cpp}")
      list(APPEND files "${cpp}")
    endif()
  endif()
endforeach()
list(SORT files)
foreach(f ${files})
  includes_of("${ROOT}/${f}" names)
  foreach(name ${names})
    if(name IN_LIST RULES_PLAIN_HEADERS)
      continue()
    endif()
    # A plain helper's source includes its own header.
    string(REGEX REPLACE "\\.cpp$" ".h" own "${f}")
    if(name STREQUAL own)
      continue()
    endif()
    set(forbidden FALSE)
    foreach(pattern ${RULES_FORBIDDEN})
      if(name MATCHES "${pattern}")
        set(forbidden TRUE)
      endif()
    endforeach()
    if(NOT forbidden)
      continue()
    endif()
    if("${f}|${name}" IN_LIST excused)
      list(APPEND used "${f}|${name}")
    else()
      list(APPEND broken "${f} includes ${name}: the rules and the model read no control")
    endif()
  endforeach()
endforeach()

foreach(pair ${excused})
  if(NOT pair IN_LIST used)
    string(REPLACE "|" " no longer includes " what "${pair}")
    list(APPEND broken
      "${what}: delete the exception from RULES_EXCEPTIONS in cmake/scripts/check_includes.cmake")
  endif()
endforeach()

if(broken)
  list(JOIN broken "\n  " text)
  message(FATAL_ERROR "The include rules are broken:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
