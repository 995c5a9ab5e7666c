# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end test: the real game under Xvfb, checked by screenshots (tests/e2e/window.sh).
# It skips itself, and says so, when Xvfb is not installed.
if(KELVARN_TESTS)
  add_test(NAME e2e_window COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/window.sh $<TARGET_FILE:kelvarn>)
  set_tests_properties(e2e_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()

# The game's message boxes in the real window, on an X server without core fonts, and the game
# that will not run without a display (tests/e2e/message_box.sh).
if(KELVARN_TESTS AND TARGET kelvarn)
  add_test(NAME e2e_message_box COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/message_box.sh $<TARGET_FILE:kelvarn>)
  set_tests_properties(e2e_message_box PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
