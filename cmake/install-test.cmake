# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game, played under Xvfb from a throw-away prefix (tests/install/install_test.sh).
# It runs the install step itself, so it needs the whole build, icons included, to be done.
# A packager's absolute install folders cannot follow --prefix, so the test needs relative ones.
if(KELVARN_TESTS AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}"
    AND NOT IS_ABSOLUTE "${KELVARN_INSTALL_EXEDIR}" AND NOT IS_ABSOLUTE "${KELVARN_INSTALL_DATADIR}"
    AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  add_test(NAME install
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR}
      ${CMAKE_INSTALL_BINDIR} ${KELVARN_INSTALL_EXEDIR} ${KELVARN_INSTALL_DATADIR} ${CMAKE_INSTALL_DATADIR})
  set_tests_properties(install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240 LABELS "slow;install")
endif()
