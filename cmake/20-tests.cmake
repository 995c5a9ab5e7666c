if(KELVARN_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  file(GLOB TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  add_executable(kelvarn_tests ${TEST_SOURCES})
  target_link_libraries(kelvarn_tests PRIVATE kelvarn_core GTest::gtest GTest::gtest_main)
  target_compile_definitions(kelvarn_tests PRIVATE
    KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELVARN_GAME_DIR="${GAME_DIR}")
  gtest_discover_tests(kelvarn_tests DISCOVERY_TIMEOUT 60)

  file(GLOB SDL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sdl/*.cpp)
  if(SDL_TEST_SOURCES AND TARGET kelvarn_sdl)
    add_executable(kelvarn_sdl_tests ${SDL_TEST_SOURCES})
    target_link_libraries(kelvarn_sdl_tests PRIVATE kelvarn_sdl GTest::gtest GTest::gtest_main)
    target_compile_definitions(kelvarn_sdl_tests PRIVATE
      KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KELVARN_GAME_DIR="${GAME_DIR}")
    gtest_discover_tests(kelvarn_sdl_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()

  # The game and its toolkit never include SDL: only the backend directories may.
  add_test(NAME sdl_stays_in_backend
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/check_sdl_includes.cmake.in)
endif()
