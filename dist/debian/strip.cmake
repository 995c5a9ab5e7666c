# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files before they are packed: strips the game as Debian's dh_strip
# does, the symbols and the notes that only the build needed.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/libexec/kelvarn/kelvarn")
if(NOT staged)
  message(FATAL_ERROR "strip.cmake: the game is not in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(exe ${staged})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded "${exe}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
