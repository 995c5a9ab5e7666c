// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/test_support.h"

#include "audio/sound_library.h"
#include "platform/sdl/png_pictures.h"

#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace kv::test {

namespace {
// The game's pictures decoded as the program decodes them.
const bool kPicturesDecoded = (usePngPictures(), true);
} // namespace

// Makes a folder of its own and moves the process into it, so relative file names used by the game
// land there. The current folder belongs to the whole process, so two of these should be nested in
// lifetime, not interleaved.
TempDir::TempDir() {
    // The counter separates folders within one process and the process id separates test programs
    // running side by side.
    static int counter = 0;
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("kelvarn-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    // The error_code overloads keep a failed cleanup from throwing out of the destructor. The old
    // folder is restored before the removal, and the owner's rights come back first in case a test
    // took them away.
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string &name, const std::string &data) const {
    std::ofstream f(path_ / name, std::ios::binary);
    f << data;
}

// A file that cannot be opened reads as an empty string, the same as an empty file; use exists to
// tell them apart.
std::string TempDir::read(const std::string &name) const {
    std::ifstream f(path_ / name, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string shippedLevel(int n) {
    std::ifstream f(std::string(KELVARN_SOURCE_DIR) + "/levels/b" + std::to_string(n) + ".qwe",
                    std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string soundLibraryBytes(int count) {
    std::vector<Sound> sounds;
    for (int i = 0; i < count; ++i) {
        Sound s;
        s.name = "s" + std::to_string(i);
        // Each sound gets its own length and level: s0 has 100 samples of 100, s16 has 260 samples
        // of 1700. The level fits 16 bits up to a count of 327.
        s.samples.assign(static_cast<size_t>(100 + 10 * i), static_cast<int16_t>(100 * (i + 1)));
        sounds.push_back(std::move(s));
    }
    auto bytes = encodeSoundLibrary(sounds);
    return std::string(bytes.begin(), bytes.end());
}

// Rows after the thirtieth are dropped, but a given row keeps whatever length it has.
std::string levelText(const std::string &line0, const std::vector<std::string> &rows) {
    std::string out = line0 + "\r\n";
    for (int r = 0; r < 30; ++r) {
        std::string row =
            r < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r)] : std::string(50, 'X');
        out += row + "\r\n";
    }
    return out;
}

Game::Game(bool withSounds, uint64_t seed) {
    if (withSounds)
        dir.write("sndfx.sdl", soundLibraryBytes());
    form.FormCreate();
    // Seeding comes after FormCreate so that nothing done there affects the later draws.
    form.Model.rng.seed(seed);
    app.resize(1024, 768);
    app.activate();
}

void Game::clickOn(const Control &c) {
    clickOn(c, c.Width / 2, c.Height / 2);
}

void Game::clickOn(const Control &c, int x, int y) {
    int ax = 0, ay = 0;
    absolutePosition(c, ax, ay);
    app.click(ax + x, ay + y);
}

void Game::moveOver(const Control &c, int x, int y) {
    int ax = 0, ay = 0;
    absolutePosition(c, ax, ay);
    app.mouseMove(ax + x, ay + y);
}

} // namespace kv::test
