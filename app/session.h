// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player controls around the game itself: pause, mute, the keys for the tools, the
// settings remembered, and what forgives a slip: Escape during a level pauses before it quits,
// and the level-end panel ignores clicks for a moment after it appears.
// None of it changes a rule: a pause stops every timer of the game where it stands and holds
// the sounds, and the board sees nothing of it.
#include "app/main_form.h"
#include "app/settings.h"

#include <filesystem>
#include <functional>
#include <string>

namespace kv {

class Session {
  public:
    // `effective` is what this run uses (the file's settings with the command line's changes);
    // `saved` is what the file holds, and what is written back, with the one setting the player
    // changed, when a key changes one. An empty `file` keeps everything for this run only.
    Session(TMainForm &form, const Settings &effective, const Settings &saved,
            std::filesystem::path file);
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    ~Session();

    // Told when a pause begins (true) or ends (false): the replay recorder keeps both.
    std::function<void(bool paused)> OnPauseChanged;

    // Where a settings file that cannot be written is reported (once); stderr by default.
    std::function<void(const std::string &)> Report;

    const Settings &effective() const { return effective_; }
    bool paused() const { return paused_; }

    // P and Pause: pause a level in progress, or resume. Between levels there is nothing to pause.
    void togglePause();
    void pause();
    void resume();
    // M: all sound off or on again; remembered.
    void toggleMute();
    // The window was minimised or lost the keyboard: a level pauses (when the player wants it)
    // and waits for the player to resume it.
    void focusLost();
    // The player switched between window and full screen; remembered.
    void displayModeChanged(const DisplayMode &mode);
    // The window's size and place as the player left it; remembered for the next start.
    void windowPlaced(const WindowPlace &place);

    // Clicks on the level-end panel are ignored this long after it appears, so that a click
    // meant for the board does not start the next level unseen.
    static constexpr int kPanelGraceMs = 700;
    bool panelGrace() const { return graceRunning_; }
    Timer PanelGrace;
    // The line on the level-end panel once it takes clicks.
    Label PanelHint{"PanelHint"};

    // The notice over the board while paused, and the cover that keeps every click and move
    // from the board, the tools and the commands meanwhile. A click on the notice resumes.
    Image PauseCover{"PauseCover"};
    Panel PausedNotice{"PausedNotice"}; // its colour is the notice's frame
    Panel PausedInner{"PausedInner"};
    Label PausedText{"PausedText"};
    Label PausedHint{"PausedHint"};
    static constexpr const char *kResumeHint = "Press P or click to resume";
    static constexpr const char *kEscapeHint = "Escape again quits, P resumes";

  private:
    // A level runs: the board takes the player's clicks. Between levels it does not, although
    // the game may still be saved then.
    bool levelRunning() const { return form_.Model.playing; }
    void keyDown(int key);
    void escape();
    void chooseTool(void (TMainForm::*handler)());
    void save();
    // The level-end panel's grace, kept apart from the panel's own handlers.
    void placePanelGrace();
    void followPanel();
    void showPanelHint();
    void panelClicked();

    TMainForm &form_;
    Settings effective_;
    Settings saved_;
    std::filesystem::path file_;
    bool paused_ = false;
    bool reported_ = false;
    // The last Escape paused the level: the next one quits.
    bool escapeArmed_ = false;
    bool panelWasOpen_ = false;
    bool graceRunning_ = false;
};

} // namespace kv
