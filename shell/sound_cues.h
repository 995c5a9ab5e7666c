// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sounds by what they mark. The values are the sounds' places in the sound library
// file: the synthesiser writes them in this order and the game plays them by these numbers.
namespace kv::cue {

inline constexpr int kTheme = 0;             // title tune; loops between levels
inline constexpr int kClick = 1;             // buttons, tools, questions, help
inline constexpr int kBuild = 2;             // the player builds a wall or industry
inline constexpr int kClear = 3;             // the Ground tool clears a cell
inline constexpr int kComputerGoldHouse = 4; // the computer makes itself a new gold house
inline constexpr int kHouseOrRefused = 5;    // the player builds a house, or may not build
inline constexpr int kUnused = 6;            // in the library, never played
inline constexpr int kPlayerCannon = 7;      // a new cannon of the player's is finished
inline constexpr int kComputerCannon = 8;    // a new cannon of the computer's is finished
inline constexpr int kShotOnBuilding = 9;    // the player's shot hits something
inline constexpr int kComputerShotOnBuilding = 10;
inline constexpr int kLevelWon = 11;      // loops until the next level starts
inline constexpr int kComputerWall = 12;  // the computer builds a wall piece
inline constexpr int kComputerHouse = 13; // the computer builds a house
inline constexpr int kWater = 14;         // the player clicks water on the own half
inline constexpr int kShotOnGround = 15;  // the player's shot falls on open ground
inline constexpr int kComputerShotOnGround = 16;

inline constexpr int kCount = 17;

} // namespace kv::cue
