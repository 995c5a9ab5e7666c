// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a level can be played, told without a window: what the level files accept, each
// side's gold house, cannon and house as the board refresh recognises them, each side's pieces
// on its own half; and warnings for what makes a level odd without making it unplayable.
#include "model/board.h"

#include <string>
#include <vector>

namespace kv {

struct LevelFinding {
    enum class Kind {
        // What the level files refuse.
        TooLarge,
        NotANumber,
        ShortRows,
        // What makes a level unplayable.
        NoPlayerGoldHouse,
        NoComputerGoldHouse,
        NoPlayerCannon,
        NoPlayerHouse,
        NoComputerHouse,
        PlayerPieceOnComputersHalf,
        ComputerPieceOnPlayersHalf,
        // Warnings.
        GoldHouseNeverHit,
        NoComputerCannon,
        PlayerNoRoomToBuild,
        ComputerNoRoomToBuild,
    };
    Kind kind;
    bool refusal = true; // false: a warning only
    std::string text;
};

struct LevelCheck {
    std::vector<LevelFinding> findings;
    // No finding refuses the level: it can be played.
    bool playable() const;
    bool has(LevelFinding::Kind k) const;
    // "Playable", or the first refusal, with the count of the rest.
    std::string summary() const;
};

// A level file's bytes split into lines as the level start reads them: at CR LF, a lone CR or a
// lone LF, no empty line after a final break.
std::vector<std::string> SplitLevelLines(const std::string &bytes);

// The whole check over a level file's bytes.
LevelCheck CheckLevelText(const std::string &bytes);
// The check of a map already on a board (its map characters; the marks are not read).
LevelCheck CheckLevelBoard(const Board &board);

} // namespace kv
