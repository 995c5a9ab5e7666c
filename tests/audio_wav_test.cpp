// SPDX-License-Identifier: GPL-3.0-or-later
// WAV files for the packing tool.
#include "audio/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kv;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low `bytes` bytes of `v`, least significant first, whatever the byte order of the
// machine: put(b, 0x1234, 2) adds 0x34, then 0x12. Higher bytes are dropped.
void put(Bytes &b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putId(Bytes &b, const char *id) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(id[i]));
}

// The size field takes `claimed`, not the real length, so that a test can announce more data than
// it appends. An odd body gets a zero pad byte that the size does not count: a LIST body of 3
// bytes takes 8 + 3 + 1 = 12 bytes.
void chunk(Bytes &b, const char *id, const Bytes &body, uint32_t claimed) {
    putId(b, id);
    put(b, claimed, 4);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2)
        b.push_back(0);
}
void chunk(Bytes &b, const char *id, const Bytes &body) {
    chunk(b, id, body, static_cast<uint32_t>(body.size()));
}

Bytes fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
    Bytes f;
    // With -1 the alignment follows from the other fields: stereo at 16 bits gives 2 * 2 = 4. The
    // division drops a remainder, so 12 bits would count as one byte; that case passes its
    // alignment itself.
    const int align = blockAlign >= 0 ? blockAlign : channels * (bits / 8);
    put(f, tag, 2);
    put(f, channels, 2);
    put(f, rate, 4);
    put(f, rate * static_cast<uint32_t>(align), 4);
    put(f, static_cast<uint32_t>(align), 2);
    put(f, bits, 2);
    return f;
}

Bytes extensibleFmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t subFormat) {
    Bytes f = fmt(0xFFFE, channels, rate, bits);
    // The 22 counts what follows it: 2 bytes of valid bits, 4 of mask, 2 of sub-format and 14 of
    // GUID tail. With the 16 bytes from fmt() and this field itself, the body is 40 bytes long.
    put(f, 22, 2);   // extension size
    put(f, bits, 2); // valid bits
    put(f, 0, 4);    // channel mask
    put(f, subFormat, 2);
    const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    f.insert(f.end(), guidTail, guidTail + 14);
    return f;
}

Bytes riff(const std::vector<std::pair<const char *, Bytes>> &chunks) {
    Bytes body;
    putId(body, "WAVE");
    for (const auto &[id, data] : chunks)
        chunk(body, id, data);
    Bytes b;
    putId(b, "RIFF");
    // The outer size counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size
    // field. So riff({}) gives 12 bytes with a size of 4.
    put(b, static_cast<uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes le16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values)
        put(b, static_cast<uint16_t>(v), 2);
    return b;
}

TEST(WavFile, DecodesTheCommonKindsToMono16Bit) {
    Bytes claimsTooMuch = riff({{"fmt ", fmt(1, 1, 8000, 16)}});
    // Appended after riff() has set the outer size, so that size does not cover this chunk, and
    // the chunk itself claims 1000 bytes where 6 follow. The three whole samples must still come
    // out.
    chunk(claimsTooMuch, "data", le16({5, -5, 6}), 1000); // a writer that never finished
    claimsTooMuch.push_back(0x7F);                        // and half a sample: dropped

    struct Case {
        const char *what;
        Bytes file;
        int rate;
        // Worked values: 8-bit 192 gives (192 - 128) * 256 = 16384. The stereo pair -1000, -2999
        // averages to -1999.5 and must become -2000, not be cut towards zero. The 24- and 32-bit
        // rows keep the upper 16 bits, so bytes 00 01 00 give 1.
        std::vector<int16_t> samples;
    } cases[] = {
        {"16-bit mono",
         riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", le16({0, 1000, -1000, 32767, -32768})}}),
         22050,
         {0, 1000, -1000, 32767, -32768}},
        {"8-bit mono, unsigned",
         riff({{"fmt ", fmt(1, 1, 11025, 8)}, {"data", {128, 255, 0, 192}}}),
         11025,
         {0, 32512, -32768, 16384}},
        {"16-bit stereo, averaged",
         riff({{"fmt ", fmt(1, 2, 44100, 16)},
               {"data", le16({1000, 3000, -1000, -2999, 32767, 32767})}}),
         44100,
         {2000, -2000, 32767}},
        {"three channels",
         riff({{"fmt ", fmt(1, 3, 48000, 16)}, {"data", le16({300, 600, 900})}}),
         48000,
         {600}},
        {"24-bit",
         riff({{"fmt ", fmt(1, 1, 48000, 24)},
               {"data", {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0x01, 0x00}}}),
         48000,
         {32767, -32768, 1}},
        {"32-bit",
         riff({{"fmt ", fmt(1, 1, 96000, 32)},
               {"data", {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}}}),
         96000,
         {32767, 1}},
        {"extensible header",
         riff({{"fmt ", extensibleFmt(1, 22050, 16, 1)}, {"data", le16({42, -42})}}),
         22050,
         {42, -42}},
        {"other chunks around, one of odd size",
         riff({{"LIST", {1, 2, 3}},
               {"fmt ", fmt(1, 1, 22050, 16)},
               {"fact", {9, 9, 9, 9}},
               {"data", le16({7})}}),
         22050,
         {7}},
        {"data before format",
         riff({{"data", le16({3, 4})}, {"fmt ", fmt(1, 1, 16000, 16)}}),
         16000,
         {3, 4}},
        {"data claiming more than the file holds", claimsTooMuch, 8000, {5, -5, 6}},
        {"no samples", riff({{"fmt ", fmt(1, 1, 22050, 16)}, {"data", {}}}), 22050, {}},
    };
    for (const Case &c : cases) {
        // The catch turns a refusal into a named failure, so that one bad row does not keep the
        // later rows from running.
        try {
            const MonoPcm pcm = decodeWav(c.file.data(), c.file.size());
            EXPECT_EQ(pcm.rate, c.rate) << c.what;
            EXPECT_EQ(pcm.samples, c.samples) << c.what;
        } catch (const WavError &e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
}

TEST(WavFile, RefusesWhatItCannotDecodeAndSurvivesAnyCut) {
    const Bytes pcm = le16({1, 2});
    struct Case {
        const char *what;
        // The 12-bit and no-channels rows pass an alignment of 2, because the derived values would
        // be 1 and 0 and would give the decoder a second reason to refuse. Bytes(10, 1) is 6 bytes
        // short of the plain 16-byte format body.
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"RIFF but not WAVE",
         [] {
             Bytes b = riff({});
             // Byte 8 is the W of "WAVE", right after "RIFF" and its size.
             b[8] = 'A';
             return b;
         }()},
        {"no format chunk", riff({{"data", pcm}})},
        {"no data chunk", riff({{"fmt ", fmt(1, 1, 22050, 16)}})},
        {"float samples", riff({{"fmt ", fmt(3, 1, 22050, 32)}, {"data", {0, 0, 0, 0}}})},
        {"extensible float",
         riff({{"fmt ", extensibleFmt(1, 22050, 32, 3)}, {"data", {0, 0, 0, 0}}})},
        {"compressed", riff({{"fmt ", fmt(2, 1, 22050, 4)}, {"data", pcm}})},
        {"12-bit", riff({{"fmt ", fmt(1, 1, 22050, 12, 2)}, {"data", pcm}})},
        {"no channels", riff({{"fmt ", fmt(1, 0, 22050, 16, 2)}, {"data", pcm}})},
        {"block alignment wrong", riff({{"fmt ", fmt(1, 1, 22050, 16, 3)}, {"data", pcm}})},
        {"rate 0", riff({{"fmt ", fmt(1, 1, 0, 16)}, {"data", pcm}})},
        {"format chunk too short", riff({{"fmt ", Bytes(10, 1)}, {"data", pcm}})},
    };
    for (const Case &c : cases)
        EXPECT_THROW(decodeWav(c.file.data(), c.file.size()), WavError) << c.what;

    // 88 bytes that combine a padded chunk, the long format header and stereo data, so that the
    // cuts below fall inside each of them: 12 + 12 + 48 + 16.
    const Bytes good = riff({{"LIST", {1, 2, 3}},
                             {"fmt ", extensibleFmt(2, 44100, 16, 1)},
                             {"data", le16({1, 2, 3, 4})}});
    // Tries lengths from 0 to the whole file. A cut may decode or throw WavError; an exception of
    // another type escapes the catch and fails the test.
    for (size_t n = 0; n <= good.size(); ++n) {
        try {
            const MonoPcm p = decodeWav(good.data(), n);
            // The data holds 8 bytes, which is two stereo frames and so two mono samples at the
            // most.
            EXPECT_LE(p.samples.size(), 2u) << n;
        } catch (const WavError &) {
        }
    }
}

TEST(WavFile, WhatIsWrittenDecodesToTheSameSamples) {
    MonoPcm in;
    in.rate = 22050;
    // Both ends of the 16-bit range, both signs, and 300, which needs its high byte as well as its
    // low one.
    in.samples = {0, 1, -1, 32767, -32768, 300};
    const Bytes file = encodeWav(in);
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data header make 44; six samples of 2
    // bytes make 12.
    EXPECT_EQ(file.size(), 44u + 12u);
    const MonoPcm out = decodeWav(file.data(), file.size());
    EXPECT_EQ(out.rate, 22050);
    EXPECT_EQ(out.samples, in.samples);
}

} // namespace
