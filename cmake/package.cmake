# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: configure with -DKELVARN_DEB=ON -DCMAKE_INSTALL_PREFIX=/usr, build, then
# `cpack -G DEB` (scripts/package.sh does all of it). The package holds exactly what
# `cmake --install` installs, in the games layout chosen in cmake/install.cmake, plus the
# notice and the change log that Debian asks of every package.
#
# CPack rather than a debian/ folder: the package then comes from the one set of install rules
# that the install test plays, from the build already made, and an upstream debian/ folder would
# only stand in the way of a distribution's own packaging.
if(NOT KELVARN_DEB)
  return()
endif()

set(KELVARN_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/kelvarn")
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION "${KELVARN_DOCDIR}")

# A package whose version has no Debian revision is native, and carries its change log as
# changelog.gz in Debian's form: one entry for this version, dated as CHANGELOG.md dates it.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md release_line
  REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
if(NOT release_line)
  message(FATAL_ERROR "CHANGELOG.md has no entry '## [${PROJECT_VERSION}] - YYYY-MM-DD' for this version")
endif()
string(REGEX MATCH "[0-9-]+$" release_date "${release_line}")
execute_process(COMMAND date -u -R -d "${release_date} 12:00" OUTPUT_VARIABLE release_date_rfc
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(KELVARN_PACKAGE_MAINTAINER "The Kelvarn developers <kelvarn@users.noreply.invalid>" CACHE STRING
  "Who answers for the package: the Maintainer field and the change log's signature")
set(KELVARN_DEB_CHANGELOG ${CMAKE_BINARY_DIR}/dist/changelog)
file(WRITE ${KELVARN_DEB_CHANGELOG}
  "kelvarn (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}; what changed is told in CHANGELOG.md in the\n"
  "    source.\n\n"
  " -- ${KELVARN_PACKAGE_MAINTAINER}  ${release_date_rfc}\n")
add_custom_command(OUTPUT ${KELVARN_DEB_CHANGELOG}.gz
  COMMAND gzip -9nkf ${KELVARN_DEB_CHANGELOG}
  DEPENDS ${KELVARN_DEB_CHANGELOG} COMMENT "Compressing the package's change log")
add_custom_target(kelvarn_deb_changelog ALL DEPENDS ${KELVARN_DEB_CHANGELOG}.gz)
install(FILES ${KELVARN_DEB_CHANGELOG}.gz DESTINATION "${KELVARN_DOCDIR}")
# The lintian tags that hold for good reason, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/dist/debian/lintian-overrides
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME kelvarn)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvarn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KELVARN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/dist/debian/strip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the game links, with the versions it needs, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "artillery and building game against the computer")
# CPack puts the summary above this as the first line of the Description field.
set(CPACK_PACKAGE_DESCRIPTION "Kelvarn is a game for one player against the computer on a board of 50 by 30
tiles. Build walls, industry and houses on your half of the board (four
industry cells inside twelve walls make a cannon) and fire at the computer's
half while it builds and fires back. Hit its gold house to win a level; there
are ten, and a game in progress can be saved.")
if(KELVARN_HOMEPAGE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELVARN_HOMEPAGE_URL}")
endif()
include(CPack)
