# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzz targets (libFuzzer): configure a separate build with
#   cmake -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKELVARN_FUZZ=ON -DKELVARN_TESTS=OFF
if(KELVARN_FUZZ)
  # The board refresh compares every one of the 1500 cells with the same few map characters at
  # every refresh, dozens of times an input; tracing those compares for the fuzzer's table took
  # much of each run, and the rules that place the characters trace them anyway. Its
  # branches stay covered. The sanitizer checks make even its one-line reads of a cell and a
  # map character too large for the inliner, and each became a call in the per-cell loops; a
  # higher threshold for this file alone makes every input cheaper (docs/performance-log.md).
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/board/refresh.cpp TARGET_DIRECTORY kelvarn_core
    APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp -mllvm -inline-threshold=1000)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(src ${FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE kelvarn_core)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endif()
