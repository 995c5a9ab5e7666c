// SPDX-License-Identifier: GPL-3.0-or-later
// The four build tools on the top bar.
#include "player/player.h"

#include "shell/sound_cues.h"

namespace kv {

// Ground lets a click sound that is still running play on instead of starting it again.
void ChooseTool(GameModel &m, GameHost &host, Tool tool) {
    m.tool = tool;
    if (tool == Tool::Ground)
        host.PlaySound(cue::kClick);
    else
        host.RestartSound(cue::kClick);
}

} // namespace kv
