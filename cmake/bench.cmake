# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks (Google Benchmark): cmake -DKELVARN_BENCH=ON, then run build/bench/kelvarn_bench.
if(KELVARN_BENCH)
  find_package(benchmark REQUIRED)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  add_executable(kelvarn_bench ${BENCH_SOURCES})
  target_link_libraries(kelvarn_bench PRIVATE kelvarn_test_support benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(kelvarn_bench PRIVATE KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELVARN_GAME_DIR="${GAME_DIR}")
  set_target_properties(kelvarn_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  file(GLOB BENCH_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/sdl/*.cpp)
  add_executable(kelvarn_bench_sdl ${BENCH_SDL_SOURCES})
  target_link_libraries(kelvarn_bench_sdl PRIVATE kelvarn_sdl kelvarn_test_support benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(kelvarn_bench_sdl PRIVATE KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELVARN_GAME_DIR="${GAME_DIR}")
  set_target_properties(kelvarn_bench_sdl PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()

# The floor program (bench/floor/): what an empty SDL window of the game's kind costs, for the
# start-up, idle and memory figures to stand beside. Built with the game, for the scripts.
add_executable(kelvarn_floor ${CMAKE_SOURCE_DIR}/bench/floor/floor.cpp)
target_link_libraries(kelvarn_floor PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf Threads::Threads)
set_target_properties(kelvarn_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
