// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/browser.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace kv {

namespace {

// Where storage.js mounted the browser's storage, and where the page's data was unpacked.
constexpr const char *kGameFolder = "/kelvarn";
constexpr const char *kShipped = "/data";

std::string contents(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    EM_ASM({
        if (Module.kelvarnStore)
            Module.kelvarnStore();
    });
}

void openBrowserGameFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    bool copied = false;
    // A level or the sound library of a newer page replaces the one kept from before; the
    // player's files (the saved game, the settings) are never among them.
    for (const fs::directory_entry &e : fs::directory_iterator(kShipped, ec)) {
        if (!e.is_regular_file())
            continue;
        const fs::path to = fs::path(kGameFolder) / e.path().filename();
        if (fs::exists(to) && fs::file_size(to, ec) == e.file_size() &&
            contents(to) == contents(e.path()))
            continue;
        fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing, ec);
        copied = true;
    }
    fs::current_path(kGameFolder, ec);
    if (copied)
        BrowserHost().filesWritten();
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
