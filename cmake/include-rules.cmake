# SPDX-License-Identifier: GPL-3.0-or-later
# The include rules of the layers (cmake/scripts/check_includes.cmake says which): SDL only in
# the backend, no control in the rules or the model. They are checked before the core is
# compiled, again whenever a source changes, and a broken rule fails the build.
set(include_rule_globs "")
foreach(d platform audio app board player opponent shell model tests bench fuzz tools)
  list(APPEND include_rule_globs ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h)
endforeach()
file(GLOB_RECURSE INCLUDE_RULE_SOURCES CONFIGURE_DEPENDS ${include_rule_globs})
set(INCLUDE_RULES_STAMP ${CMAKE_BINARY_DIR}/include_rules.stamp)
add_custom_command(OUTPUT ${INCLUDE_RULES_STAMP}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${INCLUDE_RULES_STAMP}
    -P ${CMAKE_SOURCE_DIR}/cmake/scripts/check_includes.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/scripts/check_includes.cmake ${INCLUDE_RULE_SOURCES}
  COMMENT "Checking the include rules" VERBATIM)
add_custom_target(include_rules ALL DEPENDS ${INCLUDE_RULES_STAMP})
add_dependencies(kelvarn_core include_rules)
