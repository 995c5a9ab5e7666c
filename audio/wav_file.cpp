// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/wav_file.h"

#include "audio/little_endian.h"

#include <cstring>
#include <string>

namespace kv {

namespace {

// Converts between the bytes of a RIFF WAVE file and mono 16-bit samples. Decoding first walks the
// chunks, noting the format fields and where the sample data lies, and checks them against each
// other only after the walk, so the two chunks may come in either order. Each frame's channels are
// then scaled to 16 bits and averaged. Encoding writes a fixed header followed by the samples,
// with little-endian numbers throughout.
void putId(std::vector<uint8_t> &out, const char *id) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// One sample of `bytes` bytes as a signed value scaled to 16 bits. 8-bit WAV is unsigned.
int32_t sample16(const uint8_t *p, int bytes) {
    switch (bytes) {
    case 1:
        return (int32_t(p[0]) - 128) * 256;
    case 2:
        return int16_t(ReadLittleEndian(p, 2));
    case 3:
        // The shift left puts the 24-bit sign bit at bit 31, so the shift back extends the sign
        // and drops the lowest byte: 0x123456 gives 0x1234, 0xFFFFFF gives -1.
        return int32_t(ReadLittleEndian(p, 3) << 8) >> 16;
    default:
        return int32_t(ReadLittleEndian(p, 4)) >> 16;
    }
}
} // namespace

MonoPcm decodeWav(const uint8_t *data, size_t size) {
    // The size is tested first, so that neither comparison reads past a short input.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        throw WavError("not a RIFF WAVE file");

    bool haveFormat = false;
    uint16_t channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t *pcm = nullptr;
    size_t pcmBytes = 0;

    // The RIFF size is often wrong; the chunks are walked as far as the bytes go.
    size_t at = 12;
    // Needs at <= size, or the unsigned subtraction would wrap; the two breaks at the end of the
    // loop keep it so.
    while (size - at >= 8) {
        const uint8_t *id = data + at;
        const size_t claimed = ReadLittleEndian(data + at + 4, 4);
        at += 8;
        const size_t avail = std::min(claimed, size - at);
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (avail < 16)
                throw WavError("format chunk too short");
            const uint8_t *f = data + at;
            uint16_t tag = static_cast<uint16_t>(ReadLittleEndian(f, 2));
            channels = static_cast<uint16_t>(ReadLittleEndian(f + 2, 2));
            rate = ReadLittleEndian(f + 4, 4);
            blockAlign = static_cast<uint16_t>(ReadLittleEndian(f + 12, 2));
            bits = static_cast<uint16_t>(ReadLittleEndian(f + 14, 2));
            if (tag == kFormatExtensible) {
                // The sub-format GUID begins with the format tag it stands for.
                if (avail < 40)
                    throw WavError("extensible format chunk too short");
                tag = static_cast<uint16_t>(ReadLittleEndian(f + 24, 2));
            }
            if (tag != kFormatPcm)
                throw WavError("not integer PCM (format " + std::to_string(tag) + ")");
            // A later format chunk replaces the fields of an earlier one, whereas the first data
            // chunk is the one kept.
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !pcm) {
            pcm = data + at;
            pcmBytes = avail;
        }
        if (claimed > size - at)
            break;
        at += claimed + (claimed & 1); // chunks are padded to an even length
        // The padding byte of an odd last chunk may be absent, which leaves at one past size.
        if (at > size)
            break;
    }
    if (!haveFormat)
        throw WavError("no format chunk");
    if (!pcm)
        throw WavError("no data chunk");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw WavError("unsupported sample size " + std::to_string(bits) + " bits");
    if (channels == 0)
        throw WavError("no channels");
    if (rate < 1000 || rate > 384000)
        throw WavError("unsupported sample rate " + std::to_string(rate));
    const int bytes = bits / 8;
    // Also ensures a nonzero divisor below, as channels and bytes are both at least 1 here. Six
    // channels of 24 bits need 18.
    if (blockAlign != channels * bytes)
        throw WavError("inconsistent block alignment");

    MonoPcm out;
    out.rate = static_cast<int>(rate);
    // An incomplete frame at the end is dropped; an empty data chunk gives no samples.
    const size_t frames = pcmBytes / blockAlign;
    out.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t *frame = pcm + i * blockAlign;
        int64_t sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sample16(frame + c * bytes, bytes);
        // Rounded to nearest, halves away from zero, so that a downmix has no bias.
        const int64_t half = channels / 2;
        // Division truncates toward zero, hence the half taken with the sum's sign: for two
        // channels, 3 gives 2 and -3 gives -2. The mean of 16-bit values stays within 16 bits.
        const int64_t v = sum >= 0 ? (sum + half) / channels : (sum - half) / channels;
        out.samples[i] = static_cast<int16_t>(v);
    }
    return out;
}

std::vector<uint8_t> encodeWav(const MonoPcm &pcm) {
    const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putId(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    AppendLittleEndian(out, 36 + dataBytes, 4);
    putId(out, "WAVE");
    putId(out, "fmt ");
    AppendLittleEndian(out, 16, 4);
    AppendLittleEndian(out, kFormatPcm, 2);
    AppendLittleEndian(out, 1, 2); // mono
    AppendLittleEndian(out, static_cast<uint32_t>(pcm.rate), 4);
    // Bytes per second: one channel of two bytes a sample, so 22050 Hz gives 44100.
    AppendLittleEndian(out, static_cast<uint32_t>(pcm.rate) * 2, 4);
    AppendLittleEndian(out, 2, 2);
    AppendLittleEndian(out, 16, 2);
    putId(out, "data");
    AppendLittleEndian(out, dataBytes, 4);
    for (int16_t v : pcm.samples)
        AppendLittleEndian(out, static_cast<uint16_t>(v), 2);
    return out;
}

} // namespace kv
