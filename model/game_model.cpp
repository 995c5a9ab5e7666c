// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/game_model.h"

#include "model/constants.h"

namespace kv {

// Sizes the clouds from the rules' tables, leaving them hidden and unplaced.
GameModel::GameModel() {
    // Both tables hold four entries, so the array must not outgrow them.
    for (size_t k = 0; k < clouds.size(); ++k) {
        clouds[k].width = rules::kCloudWidths[k];
        clouds[k].height = rules::kCloudHeights[k];
    }
}

} // namespace kv
