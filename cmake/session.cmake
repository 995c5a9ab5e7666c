# SPDX-License-Identifier: GPL-3.0-or-later
# The settings file (libinih) and the command line (CLI11), both read by the game's own code.
find_package(PkgConfig REQUIRED)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
find_package(CLI11 CONFIG REQUIRED)
target_link_libraries(kelvarn_core PUBLIC PkgConfig::INIH CLI11::CLI11)
