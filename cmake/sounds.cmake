# SPDX-License-Identifier: GPL-3.0-or-later
# The sound library beside the game: the sounds are synthesized into WAV files, which the
# packing tool (usable on anyone's WAV files) turns into build/game/sndfx.sdl.
set(SOUND_CODEC_SOURCES
  ${CMAKE_SOURCE_DIR}/audio/wav_file.cpp
  ${CMAKE_SOURCE_DIR}/audio/sound_library.cpp
  ${CMAKE_SOURCE_DIR}/platform/file_read.cpp)

add_executable(synth_sounds tools/synth_sounds.cpp ${CMAKE_SOURCE_DIR}/audio/wav_file.cpp)
target_include_directories(synth_sounds PRIVATE ${CMAKE_SOURCE_DIR})

add_executable(pack_sounds tools/pack_sounds.cpp ${SOUND_CODEC_SOURCES})
target_include_directories(pack_sounds PRIVATE ${CMAKE_SOURCE_DIR})
# SDL converts WAV files at other rates to the library's.
target_link_libraries(pack_sounds PRIVATE SDL2::SDL2)

set(SOUND_WAV_DIR ${CMAKE_BINARY_DIR}/generated/sounds)
add_custom_command(OUTPUT ${SOUND_WAV_DIR}/sounds.lst
  COMMAND synth_sounds ${SOUND_WAV_DIR}
  DEPENDS synth_sounds
  COMMENT "Synthesizing the sounds" VERBATIM)
add_custom_command(OUTPUT ${GAME_DIR}/sndfx.sdl
  COMMAND pack_sounds ${GAME_DIR}/sndfx.sdl @${SOUND_WAV_DIR}/sounds.lst
  DEPENDS pack_sounds ${SOUND_WAV_DIR}/sounds.lst
  COMMENT "Packing sndfx.sdl" VERBATIM)
add_custom_target(sounds ALL DEPENDS ${GAME_DIR}/sndfx.sdl)
