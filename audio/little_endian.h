// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers in the sound files are little-endian, one to four bytes wide.
#include <cstdint>
#include <vector>

namespace kv {

inline uint32_t ReadLittleEndian(const uint8_t *p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

inline void AppendLittleEndian(std::vector<uint8_t> &out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace kv
