// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/fonts.h"

// Defined by the generated font source (cmake/font.cmake), which pulls the font files in
// with the assembler's .incbin, so the build needs no converter and no huge array literal.
extern "C" const unsigned char kv_font_sans[];
extern "C" const unsigned char kv_font_sans_end[];
extern "C" const unsigned char kv_font_sans_bold[];
extern "C" const unsigned char kv_font_sans_bold_end[];

namespace kv {

FontBytes embeddedFont(bool bold) {
    if (bold)
        return {kv_font_sans_bold, static_cast<size_t>(kv_font_sans_bold_end - kv_font_sans_bold)};
    return {kv_font_sans, static_cast<size_t>(kv_font_sans_end - kv_font_sans)};
}

} // namespace kv
