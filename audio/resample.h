#pragma once
// Sample-rate conversion for mono 16-bit sounds: used when a WAV file or a sound library holds
// another rate than the one the game plays.
#include <cstdint>
#include <span>
#include <vector>

namespace kv {

// Converts `in`, sampled at `fromRate`, to `toRate` (both 1 .. 1,000,000 Hz) with a windowed-sinc
// filter that also removes what the lower rate cannot hold. The result lasts as long as the
// input, to within a sample; an input with samples gives at least one.
// How many samples resampleMono gives for `n` samples.
uint64_t resampledLength(uint64_t n, int fromRate, int toRate);

std::vector<int16_t> resampleMono(std::span<const int16_t> in, int fromRate, int toRate);
// The same conversion worked out tap by tap, as plainly as it reads: the fast one is held to
// it by a test.
std::vector<int16_t> resampleMonoReference(std::span<const int16_t> in, int fromRate, int toRate);

} // namespace kv
