// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: reads every PNG given on the command line and writes their pixels coded as
// platform/picture.h reads them (a palette per picture, and runs and literal stretches of
// palette indices), for platform/assets.cpp: OUT.cpp holds the palettes and the table of
// pictures, OUT.bin the codes one after another, which OUT.cpp pulls in with the assembler's
// .incbin (a megabyte of code as a C++ array literal would be slow to compile).
//   embed_assets OUT.cpp a.png b.png ...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One picture's code: indices into its palette of one byte each for at most 256 colours, else
// of two bytes, low byte first; each stretch a head, its pixel count times two plus one for a
// literal stretch, in the unit's low 7 or 15 bits a unit, low bits first, with the top bit set
// where more follow; then a run's one index or a literal stretch's indices.
struct Coded {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> bytes;
};

Coded code(const std::vector<uint32_t> &pixels) {
    Coded c;
    std::unordered_map<uint32_t, uint32_t> indexOf;
    std::vector<uint32_t> indices;
    indices.reserve(pixels.size());
    for (uint32_t p : pixels) {
        const auto [it, added] = indexOf.emplace(p, static_cast<uint32_t>(c.palette.size()));
        if (added)
            c.palette.push_back(p);
        indices.push_back(it->second);
    }
    const bool wide = c.palette.size() > 256;
    const unsigned bits = wide ? 15 : 7;
    const auto unit = [&](uint32_t u) {
        c.bytes.push_back(static_cast<uint8_t>(u));
        if (wide)
            c.bytes.push_back(static_cast<uint8_t>(u >> 8));
    };
    const auto head = [&](uint64_t count, bool literal) {
        uint64_t v = count * 2 + (literal ? 1 : 0);
        while (v >> bits) {
            unit(static_cast<uint32_t>(v & ((1u << bits) - 1)) | 1u << bits);
            v >>= bits;
        }
        unit(static_cast<uint32_t>(v));
    };
    // Runs of four or more alike; what lies between them goes as one literal stretch. A
    // shorter run takes no fewer bytes than its pixels inside a literal stretch, and every
    // stretch costs the drawing a step of its own.
    std::vector<uint32_t> literal;
    const auto endLiteral = [&] {
        if (literal.empty())
            return;
        head(literal.size(), true);
        for (uint32_t i : literal)
            unit(i);
        literal.clear();
    };
    for (size_t i = 0; i < indices.size();) {
        size_t j = i + 1;
        while (j < indices.size() && indices[j] == indices[i])
            ++j;
        if (j - i >= 4) {
            endLiteral();
            head(j - i, false);
            unit(indices[i]);
        } else {
            literal.insert(literal.end(), indices.begin() + static_cast<ptrdiff_t>(i),
                           indices.begin() + static_cast<ptrdiff_t>(j));
        }
        i = j;
    }
    endLiteral();
    return c;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: embed_assets OUT.cpp [PNG...]\n");
        return 2;
    }
    const std::string outCpp = argv[1];
    const std::string outBin = outCpp.substr(0, outCpp.find_last_of('.')) + ".bin";
    std::string palettes, table;
    std::vector<uint8_t> codes;
    size_t colours = 0;
    int count = 0;
    for (int a = 2; a < argc; ++a) {
        const std::string path = argv[a];
        SDL_Surface *raw = IMG_Load(path.c_str());
        if (!raw) {
            std::fprintf(stderr, "embed_assets: %s: %s\n", path.c_str(), IMG_GetError());
            return 1;
        }
        SDL_Surface *s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(raw);
        if (!s) {
            std::fprintf(stderr, "embed_assets: %s: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
        std::vector<uint32_t> pixels;
        for (int y = 0; y < s->h; ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(
                static_cast<const uint8_t *>(s->pixels) + y * s->pitch);
            pixels.insert(pixels.end(), row, row + s->w);
        }
        const Coded c = code(pixels);
        if (c.palette.size() > 65536) {
            std::fprintf(stderr, "embed_assets: %s: more than 65536 colours\n", path.c_str());
            return 1;
        }
        std::string name = path.substr(path.find_last_of('/') + 1);
        name = name.substr(0, name.size() - 4);
        for (size_t i = 0; i < c.palette.size(); ++i)
            palettes += std::to_string(c.palette[i]) + (i % 12 == 11 ? "u,\n" : "u,");
        palettes += "\n";
        table += "  {\"" + name + "\", " + std::to_string(s->w) + ", " + std::to_string(s->h) +
                 ", " + std::to_string(colours) + ", " + std::to_string(c.palette.size()) + ", " +
                 std::to_string(codes.size()) + ", " + std::to_string(c.bytes.size()) + "},\n";
        colours += c.palette.size();
        codes.insert(codes.end(), c.bytes.begin(), c.bytes.end());
        SDL_FreeSurface(s);
        ++count;
    }
    std::string out =
        "// Generated by embed_assets; do not edit.\n#include <cstddef>\n#include <cstdint>\n"
        "__asm__(\".pushsection .rodata\\n.global kv_picture_codes\\n.balign 64\\n"
        "kv_picture_codes:\\n.incbin \\\"" +
        outBin +
        "\\\"\\n.byte 0\\n"
        ".size kv_picture_codes, .-kv_picture_codes\\n.popsection\\n\");\n"
        "namespace kv {\nstruct EmbeddedPicture { const char* name; int width; int height; "
        "size_t palette; size_t colours; size_t code; size_t size; };\n"
        "extern const uint32_t kPicturePalettes[];\n"
        "extern const EmbeddedPicture kEmbeddedPictures[];\n"
        "extern const size_t kEmbeddedPictureCount;\n";
    out += "const uint32_t kPicturePalettes[] = {\n" + palettes + "0u};\n";
    out += "const EmbeddedPicture kEmbeddedPictures[] = {\n" + table +
           "  {nullptr, 0, 0, 0, 0, 0, 0}\n};\n";
    out += "const size_t kEmbeddedPictureCount = " + std::to_string(count) + ";\n}\n";
    std::ofstream bin(outBin, std::ios::binary);
    bin.write(reinterpret_cast<const char *>(codes.data()),
              static_cast<std::streamsize>(codes.size()));
    bin.close(); // a write that fails at the last block must fail the build
    std::ofstream f(outCpp, std::ios::binary);
    f << out;
    f.close();
    return f && bin ? 0 : 1;
}
