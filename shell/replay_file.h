// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A replay file: how a game started and every input that reached it, with its time on the
// timers' clock, and how it ended. docs/replay-format.md describes it for people. Reading
// trusts nothing: a file that is cut, edited, too large or of another format or rules
// version is refused with a line that says why.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kv {

inline constexpr int kReplayFormatVersion = 1;
// A replay file is refused beyond these, before anything is played.
inline constexpr size_t kMaxReplayBytes = 64u * 1024 * 1024;
inline constexpr size_t kMaxReplayFiles = 16;
inline constexpr int64_t kMaxReplayMs = 24LL * 60 * 60 * 1000;
inline constexpr int kMaxReplayCoordinate = 100000;

// One input, as the window took it: a move or a click at a point within the named control,
// a key, the timers paused or resumed; `wait` only lets the clock run to its time.
struct ReplayEvent {
    enum class Kind { Wait, Move, Click, Key, Pause, Resume };
    int64_t time = 0; // ms since the start, on the timers' clock
    Kind kind = Kind::Wait;
    std::string control; // Move and Click
    int x = 0, y = 0;    // Move and Click: within the control; Key: x is the key code
};

struct ReplayFile {
    int rules = 0;
    // How the game began: a new game with this seed, the files below beside it (`fresh`), or
    // level `startLevel` started with the game as `state` says (a level a player recorded).
    bool fresh = false;
    uint64_t seed = 0;
    int startLevel = 0;
    std::vector<std::pair<std::string, std::string>> state; // name, value: as the game wrote it
    std::vector<std::pair<std::string, std::string>> files; // file name, bytes
    std::vector<ReplayEvent> events;
    int64_t endTime = 0;
    uint64_t endModel = 0; // the digest of the game's model at the end
    // Played in the game's window with its session around the rules: the keys P, M, Escape and
    // the tool keys, the pause notice, the level-end panel's grace. Without it, the form alone
    // took the inputs, as the golden replays of the tests are played.
    bool session = false;
};

// The file is not a replay (or a cut or edited one): what() says why, in one line.
class ReplayFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// A replay of other rules than these: it would play wrong.
class ReplayRulesError : public ReplayFormatError {
  public:
    using ReplayFormatError::ReplayFormatError;
};

std::string WriteReplay(const ReplayFile &r);
ReplayFile ReadReplay(const std::string &bytes);

// FNV-1a, 64 bits: the replay's own digest and the model's.
struct Fnv64 {
    uint64_t h = 1469598103934665603ULL;
    void add(const void *p, size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ULL;
    }
    void add(const std::string &s) {
        add(s.data(), s.size());
        add("\n", 1);
    }
};

std::string Hex64(uint64_t v);

} // namespace kv
