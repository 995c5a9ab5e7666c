// SPDX-License-Identifier: GPL-3.0-or-later
// The board reads at a glance: tiles that mean different things differ in lightness. The face
// colours of every kind of tile come from docs/pictures.md, which the picture generator follows.
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace kv;

namespace {

// Channels run from 0 to 255. They are signed ints so that the differences taken in the picture
// test can go below zero.
struct Rgb {
    int r, g, b;
};

// Turns an sRGB channel into linear light, from 0 to 1: a straight line near black and a power
// curve above it. A value of 128 gives about 0.22, not 0.5.
double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Rgb c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// The contrast ratio of the web accessibility guidelines. The order of the arguments does not
// matter: equal lightness gives 1, and black against white gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Expects six hex digits, as the pattern in readDoc ensures; stoul throws if there are none.
// FF8000 gives 255, 128, 0.
Rgb fromHex(const std::string &h) {
    const unsigned v = static_cast<unsigned>(std::stoul(h, nullptr, 16));
    return {static_cast<int>(v >> 16 & 255u), static_cast<int>(v >> 8 & 255u),
            static_cast<int>(v & 255u)};
}

struct Kind {
    std::vector<std::string> pictures;
    std::vector<std::string> faces; // hex without '#'
};

struct PicturesDoc {
    std::set<std::string> palette;
    std::map<std::string, Kind> kinds;
};

// Collects the first capture group of each match, that is, the text without its backticks and '#'.
// The pattern must have such a group.
std::vector<std::string> matches(const std::string &s, const std::regex &re) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Reads two tables from the document, chosen by the heading above them. Heading and separator rows
// drop out because they hold no colour codes.
PicturesDoc readDoc() {
    std::ifstream in(std::string(KELVARN_SOURCE_DIR) + "/docs/pictures.md");
    // Not an ASSERT, since that needs a function returning void. With no file the result is empty,
    // and the first ASSERT in each test stops it.
    EXPECT_TRUE(in) << "docs/pictures.md";
    const std::regex hex("`#([0-9A-Fa-f]{6})`"), name("`([A-Za-z0-9]+)`");
    PicturesDoc doc;
    std::string section, line;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0)
            section = line.substr(3);
        if (line.rfind("| ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        // Drops the leading bar, which would otherwise yield an empty first cell and shift all the
        // columns by one.
        std::stringstream ss(line.substr(1));
        for (std::string cell; std::getline(ss, cell, '|');)
            cells.push_back(cell);
        if (section == "The palette" && cells.size() >= 2) {
            for (std::string &h : matches(cells[1], hex)) {
                // Colours are compared as text later, so both tables are brought to upper case.
                std::transform(h.begin(), h.end(), h.begin(), ::toupper);
                doc.palette.insert(h);
            }
        } else if (section == "Telling the board apart" && cells.size() >= 3) {
            std::string kind = cells[0];
            // Trims the cell, since the kind must equal the names in kHeldApart exactly: " grass "
            // becomes "grass".
            kind.erase(0, kind.find_first_not_of(' '));
            kind.erase(kind.find_last_not_of(' ') + 1);
            Kind k{matches(cells[1], name), matches(cells[2], hex)};
            for (std::string &h : k.faces)
                std::transform(h.begin(), h.end(), h.begin(), ::toupper);
            if (!k.faces.empty())
                doc.kinds[kind] = k;
        }
    }
    return doc;
}

// Neighbours on the board that mean different things.
const std::vector<std::pair<std::string, std::string>> kHeldApart = {
    {"grass", "crater"},
    {"grass", "the player's wall"},
    {"grass", "the computer's wall"},
    {"grass", "the player's industry"},
    {"grass", "the computer's industry"},
    {"grass", "the player's house"},
    {"grass", "the computer's house"},
    {"crater", "the player's wall"},
    {"crater", "the computer's wall"},
    {"the player's house", "the player's wall"},
    {"the computer's house", "the computer's wall"},
};

constexpr double kLeastContrast = 2.0;

} // namespace

TEST(BoardPalette, NeighboursThatMeanDifferentThingsDifferInLightness) {
    const PicturesDoc doc = readDoc();
    for (const auto &[a, b] : kHeldApart) {
        ASSERT_TRUE(doc.kinds.count(a)) << a;
        ASSERT_TRUE(doc.kinds.count(b)) << b;
        // A kind may have several face colours, and each one must stand out from each face of the
        // neighbour, not just the average.
        for (const std::string &fa : doc.kinds.at(a).faces)
            for (const std::string &fb : doc.kinds.at(b).faces)
                EXPECT_GE(contrast(fromHex(fa), fromHex(fb)), kLeastContrast)
                    << a << " #" << fa << " against " << b << " #" << fb;
    }
}

TEST(BoardPalette, FaceColoursAreThePalettesAndCoverTheirPictures) {
    const PicturesDoc doc = readDoc();
    ASSERT_FALSE(doc.palette.empty());
    for (const auto &[kind, k] : doc.kinds) {
        for (const std::string &f : k.faces)
            EXPECT_TRUE(doc.palette.count(f)) << kind << " #" << f;
        ASSERT_FALSE(k.pictures.empty()) << kind;
        for (const std::string &name : k.pictures) {
            ASSERT_TRUE(AssetExists(name)) << name;
            const PictureRef p = AssetPicture(name);
            const uint32_t key = p->lowerLeft();
            // The board tiles show rows 0..11 as their own ground; the background shows whole.
            const int rows = p->width == 15 ? 12 : p->height;
            int painted = 0, faces = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < p->width; ++x) {
                    // Pixels hold red in the top byte and alpha in the lowest, unlike the hex
                    // colours, which have no alpha.
                    const uint32_t c = p->at(x, y);
                    // Soft shadows and smoke let the ground show through: only solid pixels count.
                    if ((c & 0xFFu) != 0xFFu || (name != "back1" && c == key))
                        continue;
                    ++painted;
                    const Rgb px{int(c >> 24), int(c >> 16 & 255u), int(c >> 8 & 255u)};
                    const bool face =
                        std::any_of(k.faces.begin(), k.faces.end(), [&](const std::string &f) {
                            const Rgb q = fromHex(f);
                            // The tolerance applies to each channel alone: a face value of 100
                            // accepts 90 to 110. A pixel close to two faces still counts once.
                            return std::abs(px.r - q.r) <= 10 && std::abs(px.g - q.g) <= 10 &&
                                   std::abs(px.b - q.b) <= 10;
                        });
                    faces += face ? 1 : 0;
                }
            // With nothing painted, the check below would compare 0 with 0 and pass.
            ASSERT_GT(painted, 0) << name;
            // At least a quarter, in whole numbers: of 180 painted pixels, 45 faces pass (4500
            // against 4500) and 44 fail.
            EXPECT_GE(faces * 100, painted * 25)
                << kind << ": " << name << " shows its face colours on " << faces << " of "
                << painted << " pixels";
        }
    }
}
