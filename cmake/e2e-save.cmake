# SPDX-License-Identifier: GPL-3.0-or-later
# Save and load in the real game under Xvfb (tests/e2e/save_load.sh): build, save, quit, start
# again and load. It skips itself, and says so, when Xvfb is not installed.
if(KELVARN_TESTS)
  add_test(NAME e2e_save_load COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/save_load.sh $<TARGET_FILE:kelvarn>)
  set_tests_properties(e2e_save_load PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
