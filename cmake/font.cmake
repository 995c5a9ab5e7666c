# SPDX-License-Identifier: GPL-3.0-or-later
# The label font, DejaVu Sans, is read at run time from the system's copy (Debian's
# fonts-dejavu-core, which the package depends on); this is the folder looked in first.
set(KELVARN_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH
  "Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are installed")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/sdl/fonts.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "KELVARN_FONT_DIR=\"${KELVARN_FONT_DIR}\"")
