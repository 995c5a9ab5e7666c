// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automatic player: plays the level on the board of a headless game the way a person
// would, with mouse moves and clicks through the application's own routing, at a human pace
// on the virtual clock. It only reads what a player can see (the map, the tiles drawn, the
// counters) and changes the game through its handlers alone. A tool for measuring the levels,
// not part of the game.
#include "headless/headless_game.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace kv::autoplay {

enum class Outcome { Won, Lost, TimedOut, Failed };

const char *OutcomeName(Outcome o);

struct PlayResult {
    Outcome outcome = Outcome::Failed;
    int64_t timeMs = 0; // virtual time from the start of play to the end of the level
    int clicks = 0;     // every click: tool buttons and the board
    int shots = 0;      // clicks on the computer's half
    std::string note;   // the message box text when a game failed
};

// What the player does with its clicks. The builder builds houses and cannons and fires in
// between; the clicker fires at the gold house from the start and never builds; the idle
// player never clicks, to show how long a level leaves a person who is still looking at it.
enum class Strategy { Builder, Clicker, Idle };

const char *StrategyName(Strategy s);

struct PlayOptions {
    Strategy strategy = Strategy::Builder;
    int64_t limitMs = 30 * 60 * 1000;
    int64_t paceMs = 300;        // no two clicks closer together than this
    int64_t reactionMs = 0;      // it acts on what it saw this long ago
    int64_t readingMs = 0;       // at the level start it only looks at the board this long
    double aimSigmaPx = 0.0;     // the mouse lands this far off the point it aims at (normal)
    bool seesUnderClouds = true; // false: a gold house under a cloud is out of sight
    // Only the screen: the tiles' pictures instead of the map text and the cells' marks, the
    // counts as the gauges' tips show them, nothing on the computer's half under a cloud.
    bool seesOnlyScreen = false;
    double slipChance = 0.0; // a click lands one cell off, in any of the four directions
    // On its own half, where the marker frames the cell under the mouse: how many times the
    // player moves the mouse again when it frames the wrong cell, before giving up the step.
    int aimNudges = 0;
    uint64_t seed = 1;             // the player's own hand; the game's draws are not touched
    std::ostream *trace = nullptr; // one line for every action, when set
};

// The fast player that plays at the best point: a click every 300 ms, no reaction time, a
// steady hand, and it knows where the gold house stands under the clouds.
PlayOptions FastPace(Strategy s = Strategy::Builder);
// A person's pace: 3 s to take in a new board before the first click, then a click at most
// every 600 ms, on what it saw 400 ms before, the mouse off its aim by a few pixels, and
// nothing seen through a cloud.
PlayOptions HumanPace(Strategy s);
// A person as the levels are measured for: sees only the screen, at most one click a second,
// on what it saw 400 ms before, the mouse off its aim by a normal error of 6 px (on its own half
// it nudges the mouse up to three times when the marker frames the wrong cell), 5 s to take in
// a new board, and one click in twenty lands a cell off.
PlayOptions PersonPace(Strategy s);

// How a level begins. A fresh program opens the computer's first firing window 200 ms after
// the start; a level reached by winning the one before keeps the computer's timers as that
// level left them. The firing rhythm's window is closed 15 s of every 20, so a win lands in a
// closed window three times in four and the next level's first window opens 15 s after its
// start, otherwise 5 s after; the computer's first tick comes after the pause its last tick
// drew (100 to 1000 ms).
enum class LevelStart { Fresh, Campaign };

// The computer's timers, in ms, as a won level leaves them, drawn from `seed` alone.
struct ComputerTimers {
    int firingRhythm; // TimerDatorbygger: 15000 or 5000
    int tick;         // TimerDator: 100 to 1000
};
ComputerTimers TimersAfterAWin(uint64_t seed);

// Starts `level` on a headless game, as `start` says; for the campaign, `seed` picks the
// timers a won level left behind (level 1 always starts fresh).
void BeginLevel(HeadlessGame &game, int level, LevelStart start, uint64_t seed);

// Plays the running level until it is won or lost or the limit has passed. The level must
// have been started on `game`.
PlayResult Play(HeadlessGame &game, const PlayOptions &options = {});

} // namespace kv::autoplay
