# The automatic player and the balance run: tools for measuring the levels, not part of the
# game, so not built by default.
#   cmake --build build --target kelvarn_balance && build/tools/kelvarn_balance
# The player's core is also compiled into the tests, which check that it wins level 1.
set(AUTOPLAY_CORE ${CMAKE_SOURCE_DIR}/tools/autoplay/autoplayer.cpp)

add_executable(kelvarn_balance EXCLUDE_FROM_ALL ${AUTOPLAY_CORE} ${CMAKE_SOURCE_DIR}/tools/autoplay/balance.cpp)
target_link_libraries(kelvarn_balance PRIVATE kelvarn_core)
target_compile_definitions(kelvarn_balance PRIVATE KELVARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(kelvarn_balance PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# Deferred, so that the test target exists whichever file makes it.
function(kelvarn_tests_get_autoplay)
  if(TARGET kelvarn_tests)
    target_sources(kelvarn_tests PRIVATE ${AUTOPLAY_CORE})
  endif()
endfunction()
cmake_language(DEFER CALL kelvarn_tests_get_autoplay)
