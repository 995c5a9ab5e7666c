// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/clouds.h"

#include "model/constants.h"

namespace kv {

// Scatters four clouds at random and drifts them back and forth. PlaceClouds must run before
// MoveClouds, which skips clouds not yet placed. All four are placed whatever the level, which
// decides only how many are shown.
void PlaceClouds(GameModel &m) {
    HideClouds(m);
    for (Cloud &cloud : m.clouds) {
        cloud.placed = true;
        cloud.goRight = m.Random(2) == 1;
        cloud.goDown = m.Random(2) == 1;
        cloud.left = rules::kCloudPlaceLeft + m.Random(rules::kCloudPlaceWidth - cloud.width);
        cloud.top = m.Random(rules::kCloudPlaceHeight - cloud.height);
    }
    // The largest cloud comes last: cloud k shows from level 7 - k on.
    for (int k = 1; k <= 4; ++k)
        if (m.level > 6 - k)
            m.clouds[static_cast<size_t>(k - 1)].shown = true;
}

void MoveClouds(GameModel &m) {
    for (int k = 1; k <= 4; ++k) {
        Cloud &cloud = m.clouds[static_cast<size_t>(k - 1)];
        if (!cloud.placed)
            continue;
        // Speed grows with k, so the fourth cloud moves four times as far per step as the first.
        // The edge checks below change only the direction: a cloud may overshoot an edge before it
        // comes back.
        cloud.left += cloud.goRight ? rules::kCloudStepX * k : -rules::kCloudStepX * k;
        cloud.top += cloud.goDown ? rules::kCloudStepY * k : -rules::kCloudStepY * k;
        if (cloud.left < kHalfBoard - rules::kCloudTurnBack * k)
            cloud.goRight = true;
        if (cloud.top < 0)
            cloud.goDown = true;
        if (cloud.left + cloud.width > kBoardWidth)
            cloud.goRight = false;
        if (cloud.top + cloud.height > kBoardHeight)
            cloud.goDown = false;
    }
}

void HideClouds(GameModel &m) {
    for (Cloud &cloud : m.clouds)
        cloud.shown = false;
}

} // namespace kv
