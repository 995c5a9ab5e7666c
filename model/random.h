// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's one random generator: PCG32 with our own bounded draw, so that a seed replays
// the same game with every standard library. Tests can script the draws.
#include <cstdint>
#include <deque>
#include <vector>

namespace kv {

class RandomSource {
  public:
    explicit RandomSource(uint64_t s = 0x853c49e6748fea9bULL) { seed(s); }
    void seed(uint64_t s);
    // A uniformly drawn integer from 0 to n - 1; 0 when n <= 0.
    int Random(int n);

    // Scripted draws: while the script holds values, each draw takes the next one
    // (it must lie in 0 .. n - 1, or std::logic_error is thrown).
    std::deque<int> script;
    // When set, every draw appends its n here, so tests can check the order of draws.
    std::vector<int> *requests = nullptr;

    uint32_t next32();

    // The generator's whole state, for a replay that starts where a game stood.
    uint64_t stateWord() const { return state_; }
    uint64_t incWord() const { return inc_; }
    void restore(uint64_t state, uint64_t inc) {
        state_ = state;
        inc_ = inc | 1u;
    }

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

} // namespace kv
