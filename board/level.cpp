// SPDX-License-Identifier: GPL-3.0-or-later
// Level files and the level start.
#include "board/level.h"

#include "board/level_format.h"
#include "board/refresh.h"
#include "shell/campaign.h"
#include "shell/clouds.h"
#include "shell/sound_cues.h"

#include <stdexcept>

namespace kv {

namespace {

void StartFrom(GameModel &m, GameHost &host, const std::string &file, int number,
               const std::string &own) {
    m.campaign.ownLevel = own;
    m.campaign.run.ownFile = own.empty() ? std::string() : file;
    m.panel.shown = false;
    m.panel.answersShown = false;
    host.EnableTimer(GameTimer::Firing, false);
    host.EnableTimer(GameTimer::Refresh, false);
    m.playing = false;
    host.EnableTimer(GameTimer::Computer, false);
    host.EnableTimer(GameTimer::Clouds, false);
    host.StopImpacts(); // nothing of the last level's shots stays over the new board
    m.board.holdText({}, false);
    m.level = 1;
    const LevelText text = host.ReadLevel(file);
    if (!text.read) {
        host.LevelFailed(text.errorFile, text.errorReason);
        return;
    }
    m.board.holdText(text.lines, text.endsWithBreak);
    try {
        // Short rows are refused where line 0 is read, so either failure leaves the level 1.
        const int fileNumber = ParseLevelNumber(text.lines.empty() ? std::string() : text.lines[0]);
        CheckRows(text.lines);
        m.board.loadLevel(text.lines, text.endsWithBreak);
        m.level = fileNumber;
        m.levelShown = m.level;
        BeginLevelRun(m, host, number);
        host.EnableTimer(GameTimer::Refresh, true);
        for (TBoardCell &cell : m.board.cells()) {
            cell.Code = CodeMark::Redraw;
            cell.Shown = ShownMark::Redraw;
        }
        PlaceClouds(m);
        m.darkFrames = true;
        m.marker.look = MarkerLook::Plain;
        m.firingWindow = false;
        m.computerGoldHouse = true;
        host.EnableTimer(GameTimer::Clouds, true);
        host.EnableTimer(GameTimer::Firing, true);
        m.playing = true;
        host.EnableTimer(GameTimer::Computer, true);
        m.gameOn = true;
        RefreshBoard(m, host);
        host.StopSound(cue::kTheme);
        host.StopSound(cue::kLevelWon);
    } catch (const std::exception &e) {
        host.LevelFailed(file, e.what()); // what the file holds: "row 7 has 49 characters"
    }
}

} // namespace

void StartLevel(GameModel &m, GameHost &host, int number) {
    StartFrom(m, host, "b" + std::to_string(number) + ".qwe", number, std::string());
}

void StartOwnLevel(GameModel &m, GameHost &host, const std::string &file, const std::string &own) {
    StartFrom(m, host, file, 0, own);
}

void ContinueFromPanel(GameModel &m, GameHost &host) {
    // While a question is shown the panel does not take clicks and must not start a level.
    if (!m.panel.shown || !m.panel.takesClicks)
        return;
    host.RestartSound(cue::kClick);
    m.panel.shown = false;
    StartLevel(m, host, m.level);
}

void StopPlay(GameModel &m, GameHost &host) {
    HideClouds(m);
    host.EnableTimer(GameTimer::Firing, false);
    host.EnableTimer(GameTimer::Refresh, false);
    m.playing = false;
    host.EnableTimer(GameTimer::Computer, false);
    host.EnableTimer(GameTimer::Clouds, false);
    m.darkFrames = false;
    host.StopImpacts();
}

} // namespace kv
