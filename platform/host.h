// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game needs from the machine it runs on. The SDL backend implements it for the real
// game; HeadlessHost serves the tests.
#include "platform/control.h"
#include "platform/timer.h"

#include <cstdio>
#include <string>

namespace kv {

inline const char *const kAppTitle = "Kelvarn";

class Host : public Clock {
  public:
    // Whether the game's window is there to show message boxes in. Until it is, a box is
    // shown by showMessage below.
    virtual bool hasWindow() const { return true; }
    // A box outside the game's window, captioned "Kelvarn", for the time before the window
    // exists: modal, it returns when it is closed.
    virtual void showMessage(const std::string &text) = 0;
    // Told of every message box the game raises, in its window or not, as it is raised.
    virtual void messageRaised(const std::string &) {}
    // The mouse cursor to show now.
    virtual void setCursor(CursorKind) {}
    // The game has written a file it keeps for the player (the saved game, the settings). On
    // a disk nothing more is needed; a host that keeps such files elsewhere (the browser's
    // storage) stores them now.
    virtual void filesWritten() {}
    // Why a file could not be used, one line for whoever started the game from a terminal:
    // "kelvarn: b1.qwe: row 7 has 49 characters". The message boxes keep their own texts.
    virtual void reportCause(const std::string &line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
};

} // namespace kv
