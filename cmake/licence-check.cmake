# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file carries its licence line (scripts/spdx.sh check), and every C++ source is
# formatted as .clang-format says (scripts/check_format.sh): new files are held to both.
if(KELVARN_TESTS AND KELVARN_CHECK_SPDX)
  add_test(NAME spdx COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/spdx.sh check)
endif()
if(KELVARN_TESTS AND KELVARN_CHECK_FORMAT)
  add_test(NAME format COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check_format.sh)
endif()
