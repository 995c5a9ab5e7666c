# Every source file carries its licence line (scripts/spdx.sh check). Off until the lines are in
# every file; then it guards that new files get one too.
option(KELVARN_CHECK_SPDX "Test that every source file carries its SPDX licence line" OFF)
if(KELVARN_TESTS AND KELVARN_CHECK_SPDX)
  add_test(NAME spdx COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/spdx.sh check)
endif()
