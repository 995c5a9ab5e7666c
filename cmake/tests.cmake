# SPDX-License-Identifier: GPL-3.0-or-later
# What the tests and benchmarks share: the started game on the headless host in a folder of
# its own, fixture levels, a small sound library.
add_library(kelvarn_test_support STATIC EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/test_support.cpp)
target_link_libraries(kelvarn_test_support PUBLIC kelvarn_core kelvarn_png)
target_compile_definitions(kelvarn_test_support PRIVATE KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

if(KELVARN_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  list(REMOVE_ITEM TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/test_support.cpp)
  add_executable(kelvarn_tests ${TEST_SOURCES})
  target_link_libraries(kelvarn_tests PRIVATE kelvarn_test_support kelvarn_autoplay GTest::gtest GTest::gtest_main)
  # The tests check the built sound library, so it must exist before they run.
  add_dependencies(kelvarn_tests sounds)
  target_compile_definitions(kelvarn_tests PRIVATE
    KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELVARN_GAME_DIR="${GAME_DIR}")
  # A test that hangs fails after KELVARN_TEST_TIMEOUT seconds instead of holding the run.
  gtest_discover_tests(kelvarn_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${KELVARN_TEST_TIMEOUT})

  file(GLOB SDL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sdl/*.cpp)
  add_executable(kelvarn_sdl_tests ${SDL_TEST_SOURCES})
  target_link_libraries(kelvarn_sdl_tests PRIVATE kelvarn_sdl kelvarn_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(kelvarn_sdl_tests PRIVATE
    KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELVARN_GAME_DIR="${GAME_DIR}")
  gtest_discover_tests(kelvarn_sdl_tests DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${KELVARN_TEST_TIMEOUT} ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

  # The include rules, which the build checks (cmake/include-rules.cmake): SDL stays in the
  # backend and the rules include no control. The test plants includes that break them in
  # copies of the sources and sees the check fail, and passes the sources as they stand.
  add_test(NAME include_rules
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/include_rules_test
      -P ${CMAKE_SOURCE_DIR}/cmake/scripts/check_includes_test.cmake)
endif()
