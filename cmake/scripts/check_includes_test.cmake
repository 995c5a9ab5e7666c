# SPDX-License-Identifier: GPL-3.0-or-later
# The include check against copies of the sources, each with one include that breaks a rule
# (or one it allows), so that a check which lets everything through fails here:
#   cmake -DROOT=<source folder> -DWORK=<scratch folder> -P check_includes_test.cmake
cmake_minimum_required(VERSION 3.20)
set(check ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)
set(folders platform audio app model board player opponent shell effects headless tests bench fuzz
  tools)
set(failures "")

# Copies the sources into WORK/NAME, where the case then changes them.
function(fresh_copy name out)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  foreach(d ${folders})
    file(COPY ${ROOT}/${d} DESTINATION ${dir} FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h")
  endforeach()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# Runs the check over DIR: WANT is the text its failure must show, or "" when it must pass.
function(expect name dir want)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${check}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " err "${err}")
  if(want STREQUAL "")
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${name}: the check failed where it should pass:\n${err}" PARENT_SCOPE)
    endif()
  elseif(rc EQUAL 0)
    set(failures "${failures}\n${name}: the check passed, expected \"${want}\"" PARENT_SCOPE)
  else()
    string(FIND "${err}" "${want}" at)
    if(at EQUAL -1)
      set(failures "${failures}\n${name}: expected \"${want}\", the check said:\n${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# Adds the line LINE at the top of FILE.
function(plant file line)
  if(EXISTS ${file})
    file(READ ${file} text)
  else()
    set(text "")
  endif()
  file(WRITE ${file} "${line}\n${text}")
endfunction()

fresh_copy(as_is dir)
expect(as_is ${dir} "")

fresh_copy(sdl_in_app dir)
plant(${dir}/app/session.cpp "#include <SDL2/SDL_render.h>")
expect(sdl_in_app ${dir} "app/session.cpp includes SDL2/SDL_render.h: only the SDL backend may")

fresh_copy(sdl_in_test dir)
plant(${dir}/tests/levels_test.cpp "#  include \"SDL.h\"")
expect(sdl_in_test ${dir} "tests/levels_test.cpp includes SDL.h: only the SDL backend may")

fresh_copy(sdl_in_backend dir)
plant(${dir}/platform/sdl/extra.cpp "#include <SDL2/SDL.h>")
plant(${dir}/tests/sdl/extra_test.cpp "#include <SDL.h>")
expect(sdl_in_backend ${dir} "")

fresh_copy(control_in_model dir)
plant(${dir}/model/state.h "#include \"platform/control.h\"")
expect(control_in_model ${dir} "model/state.h includes platform/control.h: the rules and the model")

fresh_copy(form_in_new_rule dir)
plant(${dir}/player/gauges.cpp "#include \"app/main_form.h\"")
expect(form_in_new_rule ${dir} "player/gauges.cpp includes app/main_form.h: the rules and the model")

fresh_copy(sound_output_in_rule dir)
plant(${dir}/shell/sound.h "#include \"audio/audio_output.h\"")
expect(sound_output_in_rule ${dir} "shell/sound.h includes audio/audio_output.h")

fresh_copy(control_in_plain_helper dir)
plant(${dir}/platform/text_lines.h "#include \"platform/assets.h\"")
expect(control_in_plain_helper ${dir} "platform/text_lines.h includes platform/assets.h")

fresh_copy(plain_helper_in_model dir)
plant(${dir}/model/game.h "#include \"platform/file_read.h\"\n#include \"model/board.h\"")
expect(plain_helper_in_model ${dir} "")

# The sources need no exception; a check that still lists one must fail on it.
fresh_copy(exception_left_over dir)
file(READ ${check} script)
string(REPLACE "set(RULES_EXCEPTIONS)" "set(RULES_EXCEPTIONS \"platform/timer.h: shell/clouds.h\")"
  script "${script}")
set(check ${WORK}/check_with_an_exception.cmake)
file(WRITE ${check} "${script}")
expect(exception_left_over ${dir} "shell/clouds.h no longer includes platform/timer.h")

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "The include check is wrong:${failures}")
endif()
