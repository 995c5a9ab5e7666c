// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of a game, whole: what the rules read and change, and what the window shows. The
// window is drawn from it and never read back; the same model runs without a window for the
// balance tool, the fuzz targets and the tests.
#include "model/board.h"
#include "model/campaign.h"
#include "model/random.h"

#include <array>
#include <optional>
#include <string>

namespace kv {

// The build tool chosen on the top bar. A tool builds its own map character.
enum class Tool : char {
    None = '0',
    Wall = static_cast<char>(MapChar::PlayerWall),
    Industry = static_cast<char>(MapChar::PlayerIndustry),
    House = static_cast<char>(MapChar::PlayerHouse),
    Ground = '4',
};

// The yes/no question the panel last asked.
enum class Question : int { None = 0, NewGame = 1, Load = 2, Save = 3, Quit = 4 };

// What the cursor marker shows: the tool over the own half, the cross-hair over the other.
enum class MarkerLook { None, Wall, Industry, House, Plain, Target };

// What the last whole refresh counted: the counters on the top bar.
struct Tallies {
    int playerCannons = 0;
    int computerCannons = 0;
    int playerHouses = 0;
    int computerHouses = 0;
};

// The two gauges: the player's cannons and houses; a low one blinks red at the computer's ticks.
struct Gauges {
    int cannons = 1;
    int houses = 1;
    bool cannonsRed = false;
    bool housesRed = false;
};

struct Marker {
    int left = -20; // off the board until the mouse first moves over it
    int top = 0;
    MarkerLook look = MarkerLook::None;
};

struct Cloud {
    int width = 0, height = 0;
    int left = 0, top = 0;
    bool goRight = false, goDown = false;
    bool shown = false;
    bool placed = false; // drifts only once a level start has placed it
};

// The panel over the middle of the board: a level's end ("Click for level 3", "Game Over") or a
// question with its Yes and No buttons.
struct MessagePanel {
    bool shown = false;
    // A panel that takes clicks starts the level it offers; a question's panel does not.
    bool takesClicks = true;
    bool answersShown = false;
    std::string text = "Click for level 1";
};

struct GameModel {
    GameModel();

    Board board;
    Tallies counted;
    Gauges gauges;
    // The level the next level start loads (LevelNumber).
    int level = 1;
    // The level the top bar names; none until the first level has started (a level file may
    // number its level 0 or below).
    std::optional<int> levelShown;
    Tool tool = Tool::None;
    Question question = Question::None;
    // The computer fires only while its firing window is open.
    bool firingWindow = false;
    // Some cell is drawn as the computer's gold house.
    bool computerGoldHouse = false;
    // A level is being played: the board takes the mouse and the computer's timers run.
    bool playing = false;
    // A game is on that may be saved: false before the first level, after Game Over and after
    // the last level is won (the grey covers lie over Save and the tools then).
    bool gameOn = false;
    // The frames round the board are dark while a level is played.
    bool darkFrames = false;
    bool helpShown = false;
    // The help shows its second page (keys, firing, winning) instead of the first.
    bool helpMore = false;
    Marker marker;
    std::array<Cloud, 4> clouds;
    MessagePanel panel;
    // Progress, records, the title screen and Try again: kept around the levels.
    Campaign campaign;
    RandomSource rng;

    int Random(int n) { return rng.Random(n); }
};

// The timers a game runs on. The host owns the clocks; the rules start, stop and set them.
enum class GameTimer {
    Refresh,  // the board is drawn anew
    Computer, // the computer's turn
    Firing,   // the computer's firing window opens and closes
    Clouds,   // the clouds drift
};

// How an impact looks: on open ground, on something that stood there, or in water.
enum class ImpactKind { Ground, Hit, Splash };

// A level file as the host read it: its lines, or why it could not be read.
struct LevelText {
    bool read = false;
    std::vector<std::string> lines;
    bool endsWithBreak = false;
    std::string errorFile, errorReason;
};

// What the rules ask of the world around them: sounds, impacts, timers and level files. The
// window's form is one host; the headless game is another.
class GameHost {
  public:
    virtual ~GameHost() = default;
    // The four sound operations on the sound library's sounds (see sound_cues.h).
    virtual void RestartSound(int k) = 0;
    virtual void PlaySound(int k) = 0;
    virtual void LoopSound(int k) = 0;
    virtual void StopSound(int k) = 0;
    virtual void ShowImpact(int row, int col, ImpactKind kind) = 0;
    virtual void StopImpacts() = 0;
    // Enabling a running timer changes nothing; a new interval restarts a running one.
    virtual void EnableTimer(GameTimer t, bool on) = 0;
    virtual void SetTimerInterval(GameTimer t, int ms) = 0;
    virtual LevelText ReadLevel(const std::string &file) = 0;
    // A level file could not be started: `reason` says why.
    virtual void LevelFailed(const std::string &file, const std::string &reason) = 0;
    // The building rules refused a build on the cell of (row, col): a host may show it. Nothing
    // of the game depends on it.
    virtual void BuildRefused(int row, int col) {
        (void)row;
        (void)col;
    }
    // The time the host has played, in ms: a clock that stands still while the game is paused.
    // Levels are timed by it for their records.
    virtual int64_t PlayClockMs() = 0;
    // The player's progress changed: the host keeps it (the window writes it to its file).
    virtual void KeepProgress(const Progress &progress) = 0;
};

} // namespace kv
