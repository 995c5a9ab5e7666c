// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Watch this level again": a line under the level-end panel while it takes clicks and the
// level that just ended was recorded; a click on it watches that level's replay in the window.
// Kept apart from the panel's own controls, which it only reads.
#include "app/main_form.h"
#include "app/replay_recorder.h"

#include <functional>

namespace kv {

class WatchAgain {
  public:
    static constexpr const char *kCaption = "Watch this level again";

    // `isWatching` says whether a replay is being watched (the line hides meanwhile).
    WatchAgain(TMainForm &form, ReplayRecorder &recorder, std::function<bool()> isWatching);
    WatchAgain(const WatchAgain &) = delete;
    WatchAgain &operator=(const WatchAgain &) = delete;
    ~WatchAgain();

    // Follows every handler, after whatever already followed it (the session's hook).
    void attach();
    // Shows or hides the line as the game stands.
    void update();
    // The click: the level's recording is written and watched (TMainForm::WatchReplay).
    void clicked();

    Label Line{"WatchAgain"};

  private:
    TMainForm &form_;
    ReplayRecorder &recorder_;
    std::function<bool()> isWatching_;
    std::function<void()> before_;
};

} // namespace kv
