# SPDX-License-Identifier: GPL-3.0-or-later
# Pause, mute, the settings file and the command line in the real game under Xvfb
# (tests/e2e/session.sh). It skips itself, and says so, when Xvfb is not installed.
if(KELVARN_TESTS AND TARGET kelvarn)
  add_test(NAME e2e_session COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/session.sh $<TARGET_FILE:kelvarn>)
  set_tests_properties(e2e_session PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
