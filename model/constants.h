// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every number the rules play by, in one place.
namespace kv::rules {

// The version of these rules as a replay names it: raised with every change that makes a
// recorded game play differently (the golden replays are re-recorded then), so that a replay
// of other rules is refused rather than played wrong.
inline constexpr int kRulesVersion = 1;

// ---- timers (milliseconds) ----
inline constexpr int kRefreshMs = 2000;
inline constexpr int kFirstComputerTickMs = 500;
inline constexpr int kFirstFiringToggleMs = 200;
inline constexpr int kCloudStepMs = 10000;
// The computer's next tick comes after 100 to 1000 ms, in steps of 100.
inline constexpr int kComputerTickSteps = 10;
inline constexpr int kComputerTickStepMs = 100;
// The firing window is open for 5 seconds after every 15 seconds of silence.
inline constexpr int kFiringOpenMs = 5000;
inline constexpr int kFiringClosedMs = 15000;

// ---- the player ----
// One shot more than the player has cannons, up to eleven.
inline constexpr int kMaxShotsCannons = 10;
// The aim trembles over 50 - houses values per axis, never fewer than 5.
inline constexpr int kAimValues = 50;
inline constexpr int kMostHousesForAim = 40;
inline constexpr int kSteadiestAimValues = 5;

// ---- the computer ----
// Passes per tick: one, and one more for every four cannons, up to six.
inline constexpr int kCannonsPerExtraPass = 4;
inline constexpr int kMostExtraPasses = 5;
// Its cannon shots fall within 40 - houses pixels, or 10 with more than 30 houses.
inline constexpr int kCannonSpread = 40;
inline constexpr int kMostHousesForSpread = 30;
inline constexpr int kClosestCannonSpread = 10;
// Shots at houses and walls fall within 50 pixels.
inline constexpr int kBuildingSpread = 50;
// It builds houses only while it has fewer than ten.
inline constexpr int kComputerHouseCap = 10;
// Its cannon blocks stand with their top-left cell in columns 31 to 44, rows 1 to 24.
inline constexpr int kCannonFirstCol = 31;
inline constexpr int kCannonLastCol = 44;
inline constexpr int kCannonFirstRow = 1;
inline constexpr int kCannonLastRow = 24;
// Without cannons its industry crumbles: each cell in one of ten per pass.
inline constexpr int kCrumbleOdds = 10;
// Lost: no cannon or no house left, or the gold house hit; a gauge blinks below this.
inline constexpr int kLowGauge = 4;

// ---- the board ----
// Fresh ground grows a tree in one of thirty; a crater closes in one of five refreshes.
inline constexpr int kTreeOdds = 30;
inline constexpr int kCraterCloseOdds = 5;

// ---- the clouds: cloud k (1 to 4) drifts 10 k across and 7 k down a step ----
inline constexpr int kCloudWidths[4] = {500, 375, 281, 211};
inline constexpr int kCloudHeights[4] = {365, 274, 205, 154};
inline constexpr int kCloudStepX = 10;
inline constexpr int kCloudStepY = 7;
// A cloud is placed with its left from 250 and within 550 pixels across, within 400 down, and
// turns back 75 k pixels left of the board's middle.
inline constexpr int kCloudPlaceLeft = 250;
inline constexpr int kCloudPlaceWidth = 550;
inline constexpr int kCloudPlaceHeight = 400;
inline constexpr int kCloudTurnBack = 75;
// Level n shows the clouds whose number k has n > 6 - k: one from level 3, all four from 6.
inline constexpr int kLastLevel = 10;

} // namespace kv::rules
