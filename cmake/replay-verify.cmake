# SPDX-License-Identifier: GPL-3.0-or-later
# Every golden replay is a replay a player can watch: `kelvarn --replay FILE --verify` must find
# that it ends exactly as recorded (exit 0).
if(KELVARN_TESTS)
  file(GLOB GOLDEN_REPLAYS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/replays/*.replay)
  foreach(r ${GOLDEN_REPLAYS})
    get_filename_component(n ${r} NAME_WE)
    add_test(NAME ReplayVerify.${n} COMMAND kelvarn --replay ${r} --verify)
  endforeach()
endif()
