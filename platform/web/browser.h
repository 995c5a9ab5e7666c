// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game in a web browser: the page gives it no thread, no wait and no disk of its own. The
// loop runs once a frame from the browser; the player's files are kept in the browser's storage
// (IndexedDB), which platform/web/storage.js reads before the program starts and stores again
// after every file the game writes for the player.
#include "platform/sdl/event_loop.h"
#include "platform/sdl/sdl_host.h"

namespace kv {

// The SDL host, storing the player's files in the browser after each write.
class BrowserHost : public SdlHost {
  public:
    void filesWritten() override;
};

// The game's folder: where the page's data put the levels and the sounds, with the player's
// files from the browser's storage put back beside them; made the current folder.
void openBrowserGameFolder();

// Starts the loop and hands it to the browser, which steps it once a frame. Returns to the
// browser (main never returns to its caller); the objects of main's frame stay alive. When the
// game quits, the loop stops and the page says so.
void runInBrowser(EventLoop &loop);

} // namespace kv
