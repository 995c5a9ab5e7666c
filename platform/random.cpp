/*
 * Draws repeatable integers from a seeded 64-bit state, or from a queued script while it lasts;
 * next32 steps the state once per output and Random maps outputs onto 0..n-1.
 */
#include "platform/random.h"

#include <stdexcept>
#include <string>

namespace kv {

void RandomSource::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next32();
    state_ += seed;
    next32();
}

uint32_t RandomSource::next32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32 (rot 0), which is undefined, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomSource::Random(int n) {
    if (requests) requests->push_back(n);
    if (!script.empty()) {
        const int v = script.front();
        script.pop_front();
        if (v < 0 || v >= (n > 0 ? n : 1))
            throw std::logic_error("scripted draw " + std::to_string(v) + " outside 0.." +
                                   std::to_string(n - 1));
        return v;
    }
    // No draw is spent here, so the state stays put.
    if (n <= 0) return 0;
    // Lemire's multiply-shift with rejection: unbiased for every n.
    const auto bound = static_cast<uint32_t>(n);
    uint64_t m = uint64_t(next32()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound: for n = 6 it is 4, so low values 0..3 are drawn again.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t(next32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}

} // namespace kv
