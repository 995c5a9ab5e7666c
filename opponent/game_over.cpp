// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's firing rhythm and the end of a lost game.
#include "board/level.h"
#include "model/constants.h"
#include "opponent/opponent.h"
#include "shell/campaign.h"
#include "shell/sound_cues.h"

namespace kv {

void FiringRhythm(GameModel &m, GameHost &host) {
    m.firingWindow = !m.firingWindow;
    host.SetTimerInterval(GameTimer::Firing,
                          m.firingWindow ? rules::kFiringOpenMs : rules::kFiringClosedMs);
}

void GameOver(GameModel &m, GameHost &host) {
    StopPlay(m, host);
    m.panel.text = "Game Over";
    m.level = 1;
    m.gameOn = false;
    host.RestartSound(cue::kTheme);
    // Whether the panel takes clicks is left as it is: an open question keeps it from taking
    // them, and its Yes and No buttons stay to answer that question.
    m.panel.shown = true;
    RecordLoss(m, host);
}

} // namespace kv
