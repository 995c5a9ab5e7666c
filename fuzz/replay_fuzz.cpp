// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a replay file: refused with one short printable line, or played to its end (or
// to kMostPlayedMs of its time, whichever comes first) without a crash; nothing but the
// reader's refusal escapes; a replay read is written back as the same replay; two plays of one
// replay end alike.
//
// Input: the replay's text without its last line; the target seals it with the digest line the
// game writes, so that mutations reach the reader and the game instead of all failing the
// digest. An input whose first byte is '!' is taken as it stands (the digest check itself).
#include "app/replay.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <string>

namespace {

// A replay may hold 24 hours of play; a fuzz input plays no more than this of it, so that
// every input ends within the run's time limit.
constexpr int64_t kMostPlayedMs = 90000;

void checkRefusal(const std::string &why) {
    CHECK(!why.empty());
    CHECK(why.size() < 400);
    for (char c : why)
        CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
}

uint64_t playOnce(const kv::ReplayFile &r, bool &refused) {
    refused = false;
    try {
        kv::ReplayPlayer p(r);
        while (!p.app.closed()) {
            const size_t next = p.played();
            if (next >= r.events.size() || r.events[next].time > kMostPlayedMs)
                break;
            p.step();
        }
        // The clock runs on to the recorded end, but no further than the cap.
        kv::ReplayEvent wait;
        wait.time = std::min(r.endTime, kMostPlayedMs);
        p.play(wait);
        return kv::ModelDigest(p.form.Model);
    } catch (const kv::ReplayFormatError &e) {
        checkRefusal(e.what());
        refused = true;
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (!bytes.empty() && bytes[0] == '!') {
        bytes.erase(0, 1);
    } else {
        kv::Fnv64 d;
        d.add(bytes.data(), bytes.size());
        bytes += "digest " + kv::Hex64(d.h) + "\n";
    }
    kv::ReplayFile r;
    try {
        r = kv::ReadReplay(bytes);
    } catch (const kv::ReplayFormatError &e) {
        checkRefusal(e.what());
        return 0;
    }
    // Written back, it reads as the same replay.
    const std::string written = kv::WriteReplay(r);
    const kv::ReplayFile again = kv::ReadReplay(written);
    CHECK(kv::WriteReplay(again) == written);
    CHECK(again.events.size() == r.events.size());
    CHECK(again.files == r.files);
    CHECK(again.state == r.state);

    bool refused = false, refusedAgain = false;
    const uint64_t end = playOnce(r, refused);
    if (refused)
        return 0;
    // The game is its model and its inputs: the same replay plays to the same end.
    CHECK(playOnce(again, refusedAgain) == end);
    CHECK(!refusedAgain);
    return 0;
}
