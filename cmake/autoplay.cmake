# SPDX-License-Identifier: GPL-3.0-or-later
# The automatic player and the balance run: tools for measuring the levels, not part of the
# game, so not built by default.
#   cmake --build build --target kelvarn_balance && build/tools/kelvarn_balance
# The player's core is a library of its own: the tests check that it wins level 1.
add_library(kelvarn_autoplay STATIC EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/autoplay/autoplayer.cpp
  ${CMAKE_SOURCE_DIR}/tools/autoplay/level_balance.cpp)
target_link_libraries(kelvarn_autoplay PUBLIC kelvarn_core)

add_executable(kelvarn_balance EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/autoplay/balance.cpp)
target_link_libraries(kelvarn_balance PRIVATE kelvarn_autoplay)
target_compile_definitions(kelvarn_balance PRIVATE KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(kelvarn_balance PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
