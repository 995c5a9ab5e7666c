// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RIFF WAVE files: read for packing a sound library from anyone's recordings, written by the
// sound synthesizer.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kv {

// Mono signed 16-bit samples at `rate` Hz.
struct MonoPcm {
    int rate = 0;
    std::vector<int16_t> samples;
};

struct WavError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decodes integer PCM of 8, 16, 24 or 32 bits, any number of channels (averaged into one), any
// rate, also in the extensible header. A data chunk that claims more than the file holds is read
// as far as the file goes, as players do with files whose writer never finished the header.
// Throws WavError saying what is wrong.
MonoPcm decodeWav(const uint8_t *data, size_t size);

// A canonical 44-byte-header WAV file of the samples.
std::vector<uint8_t> encodeWav(const MonoPcm &pcm);

} // namespace kv
