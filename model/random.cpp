// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/random.h"

#include <stdexcept>
#include <string>

namespace kv {

void RandomSource::seed(uint64_t s) {
    state_ = 0;
    inc_ = (s << 1u) | 1u;
    next32();
    state_ += s;
    next32();
}

uint32_t RandomSource::next32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

namespace {

// Lemire's multiply-shift with rejection: unbiased for every n.
inline int Bounded(RandomSource &rng, int n) {
    if (n <= 0)
        return 0;
    const auto bound = static_cast<uint32_t>(n);
    uint64_t m = uint64_t(rng.next32()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t(rng.next32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}

// A draw as tests see it: recorded, or taken from the script. Out of line, so that the game's
// own draws (thousands in one computer's tick) do not pay for its set-up.
[[gnu::noinline]] int TestDraw(RandomSource &rng, int n) {
    if (rng.requests)
        rng.requests->push_back(n);
    if (rng.script.empty())
        return Bounded(rng, n);
    const int v = rng.script.front();
    rng.script.pop_front();
    if (v < 0 || v >= (n > 0 ? n : 1))
        throw std::logic_error("scripted draw " + std::to_string(v) + " outside 0.." +
                               std::to_string(n - 1));
    return v;
}

} // namespace

int RandomSource::Random(int n) {
    if (requests || !script.empty())
        return TestDraw(*this, n);
    return Bounded(*this, n);
}

} // namespace kv
