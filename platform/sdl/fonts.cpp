// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/fonts.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#ifndef KELVARN_FONT_DIR
// Finds the label font on disk by trying a list of folders in order, and keeps each face's bytes
// for the life of the program.
#define KELVARN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace kv {

std::vector<std::string> fontFolders() {
    std::vector<std::string> dirs{KELVARN_FONT_DIR};
    // The build's folder stays first and is not listed twice when it equals one of these.
    for (const char *d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                          "/usr/share/fonts/dejavu", "/usr/share/fonts/dejavu-sans-fonts"})
        if (dirs.front() != d)
            dirs.emplace_back(d);
    return dirs;
}

namespace {
std::vector<unsigned char> load(const char *file) {
    std::string looked;
    for (const std::string &dir : fontFolders()) {
        std::ifstream in(dir + "/" + file, std::ios::binary);
        if (in) {
            std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
            // A file that fails while being read, or is empty, counts as missing, and the next
            // folder is tried.
            if (!in.bad() && !bytes.empty())
                return bytes;
        }
        looked += (looked.empty() ? "" : ", ") + dir;
    }
    std::fprintf(stderr, "kelvarn: no %s in %s: the texts stay blank (install fonts-dejavu-core)\n",
                 file, looked.c_str());
    return {};
}
} // namespace

const std::vector<unsigned char> &systemFont(bool bold) {
    // Initialised on the first call for either face; an empty result is kept too, so a failed
    // search is neither repeated nor reported again.
    static const std::vector<unsigned char> regular = load("DejaVuSans.ttf");
    if (!bold)
        return regular;
    static const std::vector<unsigned char> heavy = load("DejaVuSans-Bold.ttf");
    return heavy;
}

} // namespace kv
