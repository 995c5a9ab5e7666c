# SPDX-License-Identifier: GPL-3.0-or-later
# The picture generator: draws every picture of the game and writes it as a PNG. Not part of
# the normal build; the pictures it makes are committed under assets/.
#   cmake --build build --target make_assets && build/make_assets assets
add_executable(make_assets EXCLUDE_FROM_ALL tools/make_assets.cpp)
target_link_libraries(make_assets PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
