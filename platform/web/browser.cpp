// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/browser.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

namespace kv {

namespace {

namespace fs = std::filesystem;

// The game's folder, where the page's data unpacks the levels and the sounds; and the folder
// storage.js keeps in the browser's storage. The shipped files stay out of the storage: only
// the player's own files are copied there (the settings are written there directly).
constexpr const char *kGameFolder = "/kelvarn";
constexpr const char *kStorage = "/storage";

// The files the page brought, which are not the player's.
std::set<fs::path> &shipped() {
    static std::set<fs::path> names;
    return names;
}

std::string contents(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isPlayers(const fs::directory_entry &e) {
    std::error_code ec;
    return e.is_regular_file(ec) && !shipped().count(e.path().filename());
}

void step(void *loop) {
    if (static_cast<EventLoop *>(loop)->step(0))
        return;
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.kelvarnQuit)
            Module.kelvarnQuit();
    });
}

} // namespace

void BrowserHost::filesWritten() {
    std::error_code ec;
    // The player's files of the game's folder as they are now: new or changed ones copied,
    // those gone from it (none yet) removed.
    for (const fs::directory_entry &e : fs::directory_iterator(kGameFolder, ec)) {
        if (!isPlayers(e))
            continue;
        const fs::path kept = fs::path(kStorage) / e.path().filename();
        if (!fs::exists(kept, ec) || contents(kept) != contents(e.path()))
            fs::copy_file(e.path(), kept, fs::copy_options::overwrite_existing, ec);
    }
    for (const fs::directory_entry &e : fs::directory_iterator(kStorage, ec))
        if (isPlayers(e) && !fs::exists(fs::path(kGameFolder) / e.path().filename(), ec))
            fs::remove(e.path(), ec);
    EM_ASM({
        if (Module.kelvarnStore)
            Module.kelvarnStore();
    });
}

void openBrowserGameFolder() {
    std::error_code ec;
    fs::create_directories(kGameFolder, ec);
    for (const fs::directory_entry &e : fs::directory_iterator(kGameFolder, ec))
        shipped().insert(e.path().filename());
    // The player's files back beside the levels: the saved game, and whatever else the game
    // wrote there before.
    for (const fs::directory_entry &e : fs::directory_iterator(kStorage, ec))
        if (isPlayers(e))
            fs::copy_file(e.path(), fs::path(kGameFolder) / e.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    fs::current_path(kGameFolder, ec);
}

void runInBrowser(EventLoop &loop) {
    // Marks on the page's timeline, from the start of its load, for the measurements: the
    // first frame drawn, and the game taking input.
    loop.OnFirstFrame = [then = loop.OnFirstFrame] {
        if (then)
            then();
        EM_ASM({ performance.mark('kelvarn-first-frame'); });
    };
    loop.OnReady = [then = loop.OnReady] {
        if (then)
            then();
        EM_ASM({ performance.mark('kelvarn-ready'); });
    };
    loop.start();
    // Once a frame (requestAnimationFrame); the call does not return to main.
    emscripten_set_main_loop_arg(step, &loop, 0, 1);
}

} // namespace kv
