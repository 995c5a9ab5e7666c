// SPDX-License-Identifier: GPL-3.0-or-later
// synth_sounds: makes the game's 17 sounds from nothing but arithmetic and writes them as WAV
// files (mono, 16-bit, 22050 Hz), with a list of them in order for pack_sounds.
//
//   synth_sounds OUTDIR        writes OUTDIR/00-theme.wav .. OUTDIR/16-enemy-dirt.wav and
//                              OUTDIR/sounds.lst
//
// Nothing depends on a clock or a system random source: a build makes the same sounds each time.
// The two tunes (0 and 11) are rendered on a circle, so that what rings past their end sounds
// again at their beginning: they loop without a seam.
#include "audio/wav_file.h"
#include "shell/sound_cues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int R = 22050;
constexpr double kPi = std::numbers::pi;
constexpr double kNyquistGuard = 0.45 * R; // no partial above this, so nothing aliases

using Buf = std::vector<double>;

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
size_t samplesFor(double sec) {
    return static_cast<size_t>(std::lround(sec * R));
}
double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// xorshift64*: our own generator, so the noise is the same everywhere.
struct Noise {
    uint64_t s;
    explicit Noise(uint64_t seed) : s(seed * 2654435761u + 0x9E3779B97F4A7C15ull) {}
    double uni() { // 0 .. 1
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return double((s * 2685821657736338717ull) >> 11) / double(1ull << 53);
    }
    double bi() { return 2.0 * uni() - 1.0; } // -1 .. 1
};

// A state-variable filter (trapezoidal), stable while its cut-off moves every sample.
struct Svf {
    double ic1 = 0, ic2 = 0, lp = 0, bp = 0, hp = 0;
    void run(double x, double fc, double q) {
        fc = std::clamp(fc, 10.0, 0.45 * R);
        const double g = std::tan(kPi * fc / R);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        lp = v2;
        bp = v1;
        hp = x - k * v1 - v2;
    }
};

// Renders `sec` seconds of f(t, i) into a new buffer.
Buf render(double sec, const std::function<double(double t)> &f) {
    Buf b(samplesFor(sec));
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = f(double(i) / R);
    return b;
}

// Adds `src` into `dst` from second `at`; on a circle the part past the end wraps to the start.
void place(Buf &dst, const Buf &src, double at, double gain = 1.0, bool circle = false) {
    const auto start = static_cast<long>(std::lround(at * R));
    const auto n = static_cast<long>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (circle)
            j = ((j % n) + n) % n;
        if (j < 0 || j >= n)
            continue;
        dst[static_cast<size_t>(j)] += gain * src[i];
    }
}

// Attack, decay to a sustain level, hold until `hold`, then release.
double adsr(double t, double hold, double a, double d, double s, double r) {
    double level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0 - (1.0 - s) * (t - a) / d;
    else
        level = s;
    if (t > hold)
        level *= std::max(0.0, 1.0 - (t - hold) / r);
    return level;
}

// ---- instruments: sums of sines, each partial below the guard frequency --------------------

enum class Voice { Brass, DarkBrass, Flute, Pluck, Bell, Marimba };

// One note of `dur` seconds (plus its release) at `hz`.
Buf note(Voice v, double hz, double dur) {
    double release = 0.1;
    switch (v) {
    case Voice::Pluck:
        release = 0.06;
        break;
    case Voice::Bell:
        release = 1.2;
        break;
    case Voice::Marimba:
        release = 0.35;
        break;
    default:
        break;
    }
    const double total = dur + release;
    Buf b(samplesFor(total));
    double phase = 0; // of the fundamental; partial k is at k * phase
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / R;
        // A slow vibrato that sets in after the attack, as a player would.
        const double vib = (v == Voice::Brass || v == Voice::DarkBrass || v == Voice::Flute)
                               ? 0.004 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) *
                                     std::sin(2 * kPi * 5.2 * t)
                               : 0.0;
        phase += 2 * kPi * hz * (1.0 + vib) / R;
        double x = 0;
        switch (v) {
        case Voice::Brass:
        case Voice::DarkBrass: {
            const double env = adsr(t, dur, 0.035, 0.12, 0.72, release);
            // Bright on the attack, mellower as the note is held; the dark one is duller.
            const double attackGlow = std::exp(-t * 10.0);
            const double roll = (v == Voice::Brass ? 0.42 : 0.85) - 0.25 * attackGlow;
            for (int k = 1; k * hz < kNyquistGuard && k <= 24; ++k)
                x += std::exp(-(k - 1) * roll) / k * std::sin(k * phase);
            x *= env;
            break;
        }
        case Voice::Flute: {
            const double env = adsr(t, dur, 0.025, 0.08, 0.8, release);
            static constexpr double amp[] = {1.0, 0.32, 0.14, 0.06, 0.03};
            for (int k = 1; k <= 5 && k * hz < kNyquistGuard; ++k)
                x += amp[k - 1] * std::sin(k * phase);
            x *= env;
            break;
        }
        case Voice::Pluck: {
            const double env = adsr(t, dur, 0.004, 0.0, 1.0, release);
            for (int k = 1; k * hz < kNyquistGuard && k <= 16; ++k)
                x += std::pow(k, -1.3) * std::exp(-t * (1.8 + 1.1 * k)) * std::sin(k * phase);
            x *= env;
            break;
        }
        case Voice::Bell: {
            // Inharmonic partials with their own decays, as a struck metal bar has.
            static constexpr double ratio[] = {1.0, 2.0, 2.76, 5.4, 8.93};
            static constexpr double amp[] = {1.0, 0.45, 0.35, 0.18, 0.08};
            static constexpr double decay[] = {1.6, 2.4, 3.5, 6.0, 9.0};
            const double attack = std::min(1.0, t / 0.002);
            for (int k = 0; k < 5; ++k) {
                if (ratio[k] * hz >= kNyquistGuard)
                    continue;
                x += amp[k] * std::exp(-t * decay[k]) * std::sin(ratio[k] * phase);
            }
            x *= attack * std::max(0.0, std::min(1.0, (total - t) / 0.05));
            break;
        }
        case Voice::Marimba: {
            static constexpr double ratio[] = {1.0, 3.93, 9.6};
            static constexpr double amp[] = {1.0, 0.25, 0.06};
            static constexpr double decay[] = {7.0, 22.0, 45.0};
            const double attack = std::min(1.0, t / 0.003);
            for (int k = 0; k < 3; ++k) {
                if (ratio[k] * hz >= kNyquistGuard)
                    continue;
                x += amp[k] * std::exp(-t * decay[k]) * std::sin(ratio[k] * phase);
            }
            x *= attack * std::max(0.0, std::min(1.0, (total - t) / 0.03));
            break;
        }
        }
        b[i] = x;
    }
    return b;
}

// ---- percussion -----------------------------------------------------------------------------

// A pitch falling exponentially from `from` to `to` Hz, `fall` per second, as a sine.
Buf sweep(double sec, double from, double to, double fall, double decay, double attack = 0.002) {
    double phase = 0;
    return render(sec, [=](double t) mutable {
        const double hz = to + (from - to) * std::exp(-t * fall);
        phase += 2 * kPi * hz / R;
        return std::sin(phase) * std::exp(-t * decay) * std::min(1.0, t / attack);
    });
}

// Noise through a moving band-pass, low-pass or high-pass.
enum class Pass { Low, Band, High };
Buf filteredNoise(uint64_t seed, double sec, Pass pass, const std::function<double(double)> &cutoff,
                  double q, const std::function<double(double)> &env) {
    Noise n(seed);
    Svf f;
    return render(sec, [&](double t) {
        f.run(n.bi(), cutoff(t), q);
        const double y = pass == Pass::Low ? f.lp : pass == Pass::Band ? f.bp : f.hp;
        return y * env(t);
    });
}

Buf kick() {
    return sweep(0.35, 130, 48, 28, 9.0);
}

Buf snare(uint64_t seed) {
    Buf b = filteredNoise(
        seed, 0.2, Pass::Band, [](double) { return 2200.0; }, 0.6,
        [](double t) { return std::exp(-t * 28) * std::min(1.0, t / 0.001); });
    place(b, sweep(0.2, 230, 180, 20, 35), 0, 0.35);
    return b;
}

Buf hat(uint64_t seed) {
    return filteredNoise(
        seed, 0.06, Pass::High, [](double) { return 7000.0; }, 0.7,
        [](double t) { return std::exp(-t * 70) * std::min(1.0, t / 0.0005); });
}

// Short grains of band-passed noise, denser at first and thinning out: rubble, debris, spray.
void grains(Buf &b, uint64_t seed, int count, double from, double until, double lowHz,
            double highHz, double gain, double thin) {
    Noise pick(seed);
    for (int g = 0; g < count; ++g) {
        // Times drawn so that grains crowd towards `from`.
        const double u = pick.uni();
        const double at =
            from + (until - from) * (1.0 - std::exp(-u * thin)) / (1.0 - std::exp(-thin));
        const double hz = lowHz * std::pow(highHz / lowHz, pick.uni());
        const double len = 0.012 + 0.03 * pick.uni();
        const double level = gain * (0.4 + 0.6 * pick.uni()) * std::exp(-(at - from) * 2.0);
        const Buf grain = filteredNoise(
            seed * 977 + static_cast<uint64_t>(g), len, Pass::Band, [=](double) { return hz; }, 2.5,
            [=](double t) { return std::min(1.0, t / 0.001) * std::exp(-t / (len * 0.3)); });
        place(b, grain, at, level);
    }
}

// ---- space ----------------------------------------------------------------------------------

// A small room: four combs and two all-passes (Schroeder), mixed under the dry sound.
struct Room {
    struct Delay {
        std::vector<double> line;
        size_t at = 0;
        explicit Delay(size_t n) : line(n, 0.0) {}
        double &tap() { return line[at]; }
        void step() { at = (at + 1) % line.size(); }
    };
    std::vector<Delay> combs, allpasses;
    double feedback;
    std::vector<double> damp;
    explicit Room(double size) : feedback(0.72 + 0.1 * size) {
        for (int ms : {29, 37, 41, 43})
            combs.emplace_back(static_cast<size_t>(ms * R / 1000 * (0.7 + 0.6 * size)));
        for (int ms : {5, 2})
            allpasses.emplace_back(static_cast<size_t>(ms * R / 1000) + 1);
        damp.assign(combs.size(), 0.0);
    }
    double run(double x) {
        double wet = 0;
        for (size_t c = 0; c < combs.size(); ++c) {
            const double y = combs[c].tap();
            damp[c] = 0.6 * y + 0.4 * damp[c]; // the walls swallow the highs first
            combs[c].tap() = x + feedback * damp[c];
            combs[c].step();
            wet += y;
        }
        wet *= 0.25;
        for (Delay &a : allpasses) {
            const double y = a.tap();
            a.tap() = wet + 0.5 * y;
            a.step();
            wet = y - 0.5 * wet;
        }
        return wet;
    }
};

// Adds the room to a one-shot sound, whose tail may ring past its end (the buffer grows).
void addRoom(Buf &b, double size, double wet) {
    b.resize(b.size() + samplesFor(0.6), 0.0);
    Room room(size);
    for (double &x : b)
        x += wet * room.run(x);
}

// The room for a loop: run round the circle three times and keep the last, by when the room
// rings the same at the end as at the start.
void addRoomOnCircle(Buf &b, double size, double wet) {
    Room room(size);
    Buf out(b.size());
    for (int lap = 0; lap < 3; ++lap)
        for (size_t i = 0; i < b.size(); ++i)
            out[i] = b[i] + wet * room.run(b[i]);
    b = out;
}

// ---- finishing --------------------------------------------------------------------------------

double peakOf(const Buf &b) {
    double p = 0;
    for (double x : b)
        p = std::max(p, std::abs(x));
    return p;
}

void scaleToPeak(Buf &b, double peakDb) {
    const double p = peakOf(b);
    if (p <= 0)
        return;
    const double g = dbToGain(peakDb) / p;
    for (double &x : b)
        x *= g;
}

// A one-shot: no DC, cut where it has faded below hearing, and soft edges so that neither its
// start nor its end clicks.
void finishOneShot(Buf &b, double peakDb) {
    double prevIn = 0, prevOut = 0; // DC blocker, about 20 Hz
    for (double &x : b) {
        const double y = x - prevIn + 0.9943 * prevOut;
        prevIn = x;
        prevOut = y;
        x = y;
    }
    scaleToPeak(b, peakDb);
    const double floor = dbToGain(-66.0);
    size_t end = b.size();
    while (end > 0 && std::abs(b[end - 1]) < floor)
        --end;
    b.resize(std::min(b.size(), end + samplesFor(0.005)));
    const size_t in = std::min(b.size(), samplesFor(0.001));
    for (size_t i = 0; i < in; ++i)
        b[i] *= double(i) / double(in);
    const size_t out = std::min(b.size(), samplesFor(0.012));
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= double(i) / double(out);
}

// ---- the sounds -------------------------------------------------------------------------------

struct Step {
    double beat, len, midi;
};

// Places a line of notes at `bpm` onto a circle of `beats` beats.
void line(Buf &b, Voice v, const std::vector<Step> &steps, double bpm, double gain,
          double transpose = 0, double legato = 0.92) {
    const double beat = 60.0 / bpm;
    for (const Step &s : steps)
        place(b, note(v, midiHz(s.midi + transpose), s.len * beat * legato), s.beat * beat, gain,
              true);
}

// cue::kTheme: the tune before a level and after the last one is won. D minor, a march, 8 bars.
Buf theme() {
    constexpr double bpm = 120;
    constexpr double beats = 32;
    Buf b(samplesFor(beats * 60.0 / bpm));
    const std::vector<Step> melody = {
        {0, 1, 69},    {1, 1, 74},     {2, .5, 77},  {2.5, .5, 76},  {3, 1, 74},  // Dm
        {4, 1.5, 77},  {5.5, .5, 76},  {6, 1, 74},   {7, 1, 70},                  // Bb
        {8, 1, 72},    {9, 1, 76},     {10, .5, 79}, {10.5, .5, 77}, {11, 1, 76}, // C
        {12, 1, 76},   {13, 1, 73},    {14, 2, 69},                               // A
        {16, 1, 74},   {17, 1, 77},    {18, 1, 81},  {19, 1, 77},                 // Dm
        {20, 1.5, 79}, {21.5, .5, 77}, {22, 1, 74},  {23, 1, 70},                 // Gm
        {24, .5, 74},  {24.5, .5, 72}, {25, 1, 70},  {26, .5, 72},   {26.5, .5, 74},
        {27, 1, 76}, // Bb C
        {28, 3, 73}, // A
    };
    line(b, Voice::Flute, melody, bpm, 0.55);
    line(b, Voice::Brass, melody, bpm, 0.22, -12); // an octave below, for body

    // Chords held for a bar (two at bar 7), soft.
    const std::vector<std::pair<double, std::vector<double>>> chords = {
        {0, {62, 65, 69}},  {4, {62, 65, 70}},  {8, {64, 67, 72}},
        {12, {61, 64, 69}}, {16, {62, 65, 69}}, {20, {62, 67, 70}},
        {24, {62, 65, 70}}, {26, {64, 67, 72}}, {28, {61, 64, 69}}};
    for (size_t c = 0; c < chords.size(); ++c) {
        const double start = chords[c].first;
        const double end = c + 1 < chords.size() ? chords[c + 1].first : beats;
        for (double m : chords[c].second)
            place(b, note(Voice::DarkBrass, midiHz(m - 12), (end - start) * 0.5 * 0.96),
                  start * 0.5, 0.07, true);
    }

    // Bass: root and fifth, oom-pah.
    const double roots[] = {38, 34, 36, 33, 38, 31, 34, 33};
    for (int bar = 0; bar < 8; ++bar) {
        for (int q = 0; q < 4; ++q) {
            double root = roots[bar];
            if (bar == 6 && q >= 2)
                root = 36; // C in the second half of bar 7
            const double m = (q % 2 == 0) ? root : root + 7;
            place(b, note(Voice::Pluck, midiHz(m + 12), 0.42), (bar * 4 + q) * 0.5, 0.5, true);
        }
    }

    // A light march on the drums, with a roll leading back to the top.
    uint64_t seed = 100;
    for (int q = 0; q < 32; ++q) {
        const double at = q * 0.5;
        if (q % 2 == 0)
            place(b, kick(), at, 0.45, true);
        else
            place(b, snare(seed++), at, 0.16, true);
        place(b, hat(seed++), at + 0.25, 0.06, true);
    }
    for (int r = 0; r < 4; ++r)
        place(b, snare(seed++), 31 * 0.5 + r * 0.125, 0.07 + 0.03 * r, true);

    addRoomOnCircle(b, 0.6, 0.28);
    scaleToPeak(b, -10.0); // under the cues, which must be heard over it
    return b;
}

// cue::kLevelWon: the victory tune, looping until the next level starts. D major, bright.
Buf victory() {
    constexpr double bpm = 126;
    constexpr double beats = 16;
    Buf b(samplesFor(beats * 60.0 / bpm));
    const std::vector<Step> melody = {
        {0, .5, 69}, {0.5, .5, 74}, {1, 1, 78},   {2, 1, 81},     {3, 1, 78},  // D
        {4, 1, 79},  {5, 1, 83},    {6, .5, 81},  {6.5, .5, 79},  {7, 1, 78},  // G
        {8, 1, 76},  {9, 1, 79},    {10, .5, 81}, {10.5, .5, 79}, {11, 1, 76}, // Em A
        {12, 1, 78}, {13, 1, 76},   {14, 2, 74},                               // D
    };
    line(b, Voice::Brass, melody, bpm, 0.5);
    line(b, Voice::Bell, melody, bpm, 0.1, 12, 0.5); // a glint an octave up

    const std::vector<std::pair<double, std::vector<double>>> chords = {{0, {62, 66, 69}},
                                                                        {4, {62, 67, 71}},
                                                                        {8, {64, 67, 71}},
                                                                        {10, {61, 64, 69}},
                                                                        {12, {62, 66, 69}}};
    const double beat = 60.0 / bpm;
    for (size_t c = 0; c < chords.size(); ++c) {
        const double start = chords[c].first;
        const double end = c + 1 < chords.size() ? chords[c + 1].first : beats;
        for (double m : chords[c].second)
            place(b, note(Voice::Flute, midiHz(m), (end - start) * beat * 0.95), start * beat, 0.08,
                  true);
    }
    const double roots[] = {38, 43, 40, 45, 38}; // per half bar pair: D G Em A D
    for (int q = 0; q < 16; ++q) {
        const int bar = q / 4;
        double root = bar == 2 ? (q % 4 < 2 ? roots[2] : roots[3]) : roots[bar == 3 ? 4 : bar];
        const double m = (q % 2 == 0) ? root : root + 7;
        place(b, note(Voice::Pluck, midiHz(m), beat * 0.85), q * beat, 0.5, true);
    }
    uint64_t seed = 300;
    for (int e = 0; e < 32; ++e) {
        const double at = e * beat / 2;
        if (e % 4 == 0)
            place(b, kick(), at, 0.4, true);
        if (e % 4 == 2)
            place(b, snare(seed++), at, 0.13, true);
        place(b, hat(seed++), at, e % 2 ? 0.05 : 0.08, true);
    }
    addRoomOnCircle(b, 0.5, 0.25);
    scaleToPeak(b, -10.0);
    return b;
}

// cue::kClick: a click, for buttons and questions.
Buf click() {
    Buf b = filteredNoise(
        11, 0.03, Pass::Band, [](double) { return 3200.0; }, 1.5,
        [](double t) { return std::exp(-t * 260); });
    place(b, sweep(0.03, 1900, 1500, 60, 180, 0.0005), 0, 0.5);
    finishOneShot(b, -10.0);
    return b;
}

// cue::kBuild: the player sets a stone (a wall or an industry cell): a thud and a knock. The
// most frequent cue of all, so its body sits where small speakers carry it: the stone's own
// ring around 350 to 1200 Hz and the knock at 2.3 kHz, over a short low thud.
Buf buildThud() {
    Buf b = sweep(0.5, 170, 85, 18, 18);
    struct Ring {
        double hz, gain, decay;
    };
    for (const Ring ring :
         {Ring{360.0, 0.55, 30.0}, Ring{610.0, 0.4, 42.0}, Ring{1180.0, 0.18, 60.0}})
        place(b,
              render(0.5,
                     [ring](double t) {
                         return std::sin(2 * kPi * ring.hz * t) * std::exp(-t * ring.decay) *
                                std::min(1.0, t / 0.001);
                     }),
              0.002, ring.gain);
    place(b,
          filteredNoise(
              21, 0.5, Pass::Band, [](double) { return 700.0; }, 1.2,
              [](double t) { return std::exp(-t * 38); }),
          0, 0.9);
    place(b,
          filteredNoise(
              22, 0.15, Pass::Band, [](double) { return 2300.0; }, 4.0,
              [](double t) { return std::exp(-t * 120); }),
          0.004, 0.9);
    addRoom(b, 0.2, 0.12);
    finishOneShot(b, -5.0);
    return b;
}

// cue::kClear: something knocked down: rubble falling and settling.
Buf demolition() {
    Buf b = filteredNoise(
        31, 0.9, Pass::Low, [](double t) { return 250.0 + 500.0 * std::exp(-t * 5); }, 0.7,
        [](double t) { return std::min(1.0, t / 0.01) * std::exp(-t * 4.5); });
    place(b, sweep(0.3, 90, 45, 15, 14), 0, 0.7);
    grains(b, 32, 45, 0.01, 0.8, 500, 3200, 0.9, 3.0);
    addRoom(b, 0.3, 0.15);
    finishOneShot(b, -5.0);
    return b;
}

// cue::kComputerGoldHouse: the computer has a new gold house: a regal call, minor to major, under
// bells.
Buf goldHouseFanfare() {
    Buf b(samplesFor(1.9));
    for (double m : {55.0, 58.0, 62.0})
        place(b, note(Voice::DarkBrass, midiHz(m), 0.22), 0, 0.3);
    for (double m : {54.0, 57.0, 62.0, 66.0})
        place(b, note(Voice::Brass, midiHz(m), 0.75), 0.26, 0.3);
    const double bells[] = {74, 78, 81, 86};
    for (int i = 0; i < 4; ++i)
        place(b, note(Voice::Bell, midiHz(bells[i]), 0.2), 0.26 + 0.07 * i, 0.22);
    place(b, kick(), 0.26, 0.5);
    addRoom(b, 0.6, 0.25);
    finishOneShot(b, -4.5);
    return b;
}

// cue::kHouseOrRefused: a soft wooden two-note tone: a house is built, or a build is refused.
Buf softTone() {
    Buf b(samplesFor(1.0)); // room for the second note's whole release
    place(b, note(Voice::Marimba, midiHz(81), 0.15), 0, 1.0);
    place(b, note(Voice::Marimba, midiHz(77), 0.25), 0.11, 0.9);
    addRoom(b, 0.2, 0.15);
    finishOneShot(b, -9.0);
    return b;
}

// cue::kUnused: never played; a faint tick so that the place is filled.
Buf unusedTick() {
    Buf b = sweep(0.05, 900, 800, 10, 90, 0.001);
    finishOneShot(b, -30.0);
    return b;
}

// cue::kPlayerCannon: the player's new cannon is ready: a bright rising call with a drum roll.
Buf playerCannonFanfare() {
    Buf b(samplesFor(1.4));
    const double notes[] = {62, 66, 69};
    for (int i = 0; i < 3; ++i)
        place(b, note(Voice::Brass, midiHz(notes[i]), 0.1), 0.11 * i, 0.55);
    place(b, note(Voice::Brass, midiHz(74), 0.6), 0.33, 0.55);
    place(b, note(Voice::Brass, midiHz(69), 0.6), 0.33, 0.3);
    place(b, note(Voice::Brass, midiHz(66), 0.6), 0.33, 0.25);
    for (int r = 0; r < 6; ++r)
        place(b, snare(700 + static_cast<uint64_t>(r)), 0.055 * r, 0.12 + 0.02 * r);
    place(b, kick(), 0.33, 0.5);
    addRoom(b, 0.5, 0.22);
    finishOneShot(b, -4.0);
    return b;
}

// cue::kComputerCannon: the computer's new cannon is ready: the same kind of call, minor and
// dull, in the player's register so that its notes (290 Hz and up) are where small speakers
// carry them; a low D under its chord and the timpani keep it dark.
Buf computerCannonFanfare() {
    Buf b(samplesFor(2.2)); // the last chord, the timpani and the room all end inside it
    const double notes[] = {62, 65, 69};
    for (int i = 0; i < 3; ++i)
        place(b, note(Voice::DarkBrass, midiHz(notes[i]), 0.12), 0.13 * i, 0.6);
    place(b, note(Voice::DarkBrass, midiHz(62), 0.7), 0.39, 0.5);
    place(b, note(Voice::DarkBrass, midiHz(57), 0.7), 0.39, 0.35);
    place(b, note(Voice::DarkBrass, midiHz(65), 0.7), 0.39, 0.3);
    place(b, note(Voice::DarkBrass, midiHz(50), 0.7), 0.39, 0.25);
    place(b, sweep(1.3, 110, 55, 6, 5), 0.39, 0.45); // a timpani under the last chord
    addRoom(b, 0.6, 0.22);
    finishOneShot(b, -4.5);
    return b;
}

// An explosion: a crack, a blast of noise whose brightness falls fast, a boom under it, and
// debris. The crack and the blast's body (500 Hz to 2 kHz) carry it on small speakers; the boom
// is felt where there is a speaker to feel it. Rendered `sec` plus a second, so that every
// part has faded to nothing before the end.
Buf explosion(uint64_t seed, double sec, double brightness, double boomHz, int debris,
              double peakDb) {
    const double len = sec + 1.0;
    Buf b = filteredNoise(
        seed, len, Pass::Low, [=](double t) { return 400.0 + brightness * std::exp(-t * 6.5); },
        0.8, [](double t) { return std::min(1.0, t / 0.003) * std::exp(-t * 4.2); });
    place(b,
          filteredNoise(
              seed + 2, len, Pass::Band,
              [=](double t) { return 700.0 + 0.25 * brightness * std::exp(-t * 5.0); }, 0.9,
              [](double t) { return std::min(1.0, t / 0.002) * std::exp(-t * 5.5); }),
          0, 1.1);
    place(b,
          filteredNoise(
              seed + 3, 0.12, Pass::Band, [](double) { return 1800.0; }, 1.2,
              [](double t) { return std::min(1.0, t / 0.0005) * std::exp(-t * 45.0); }),
          0, 0.9); // the crack
    place(b, sweep(len, boomHz, boomHz * 0.42, 5, 4.5, 0.004), 0, 0.35);
    grains(b, seed + 1, debris, 0.12, sec * 0.8, 800, 4200, 0.6, 2.0);
    addRoom(b, 0.7, 0.2);
    finishOneShot(b, peakDb);
    return b;
}

// cue::kWater: the player's click on water: a plop, a splash and a few bubbles.
Buf splash() {
    Buf b = filteredNoise(
        141, 1.1, Pass::Band, [](double t) { return 1400.0 + 1200.0 * std::exp(-t * 6); }, 0.7,
        [](double t) { return std::min(1.0, t / 0.008) * std::exp(-t * 7.5); });
    place(b, sweep(0.08, 320, 120, 30, 35, 0.001), 0, 0.6);
    Noise pick(142);
    for (int i = 0; i < 12; ++i) {
        const double at = 0.05 + 0.45 * pick.uni();
        const double hz = 500 + 900 * pick.uni();
        double phase = 0;
        const Buf bubble = render(0.035, [=](double t) mutable {
            phase += 2 * kPi * hz * (1.0 + 12.0 * t) / R; // a bubble's note rises as it closes
            return std::sin(phase) * std::sin(kPi * t / 0.035);
        });
        place(b, bubble, at, 0.18 * std::exp(-at * 3));
    }
    addRoom(b, 0.3, 0.15);
    finishOneShot(b, -6.0);
    return b;
}

// A shot into open ground: a whump and a spray of dirt. The whump is a thock of earth around
// 400 Hz over a short low thump, and the spray is loud enough to hear on small speakers; every
// part is rendered long enough to fade out before the end.
Buf groundHit(uint64_t seed, double brightness, double boomHz, double peakDb) {
    Buf b = filteredNoise(
        seed, 1.0, Pass::Band, [=](double t) { return 250.0 + brightness * std::exp(-t * 10); },
        0.6, [](double t) { return std::min(1.0, t / 0.002) * std::exp(-t * 8); });
    place(b,
          filteredNoise(
              seed + 2, 0.6, Pass::Band, [](double) { return 420.0; }, 1.5,
              [](double t) { return std::min(1.0, t / 0.002) * std::exp(-t * 16); }),
          0, 1.2);
    place(b, sweep(0.9, boomHz, boomHz * 0.5, 9, 12, 0.003), 0, 0.3);
    place(b,
          filteredNoise(
              seed + 1, 0.8, Pass::Band, [=](double) { return brightness * 1.4; }, 0.8,
              [](double t) { return std::min(1.0, t / 0.02) * std::exp(-t * 12); }),
          0.02, 0.8);
    grains(b, seed + 3, 10, 0.03, 0.35, 700, 3000, 0.35, 3.0); // clods falling back
    addRoom(b, 0.4, 0.15);
    finishOneShot(b, peakDb);
    return b;
}

// cue::kComputerWall: the computer sets a wall piece: two stone clacks.
Buf computerWall() {
    Buf b(samplesFor(0.35));
    for (int i = 0; i < 2; ++i) {
        const double at = 0.075 * i;
        place(b,
              filteredNoise(
                  121 + static_cast<uint64_t>(i), 0.08, Pass::Band, [](double) { return 1500.0; },
                  3.0, [](double t) { return std::exp(-t * 65); }),
              at, i ? 0.7 : 1.0);
        place(b, sweep(0.12, 150, 95, 20, 30), at, 0.5);
    }
    addRoom(b, 0.2, 0.12);
    finishOneShot(b, -9.0);
    return b;
}

// cue::kComputerHouse: the computer builds a house: three hammer taps on wood.
Buf computerHouse() {
    Buf b(samplesFor(0.45));
    for (int i = 0; i < 3; ++i) {
        const double at = 0.1 * i;
        Buf tap = render(0.1, [](double t) {
            return (std::sin(2 * kPi * 620 * t) + 0.4 * std::sin(2 * kPi * 1650 * t)) *
                   std::exp(-t * 55) * std::min(1.0, t / 0.0008);
        });
        place(tap,
              filteredNoise(
                  131 + static_cast<uint64_t>(i), 0.02, Pass::Band, [](double) { return 3000.0; },
                  1.5, [](double t) { return std::exp(-t * 250); }),
              0, 0.5);
        place(b, tap, at, i == 2 ? 1.0 : 0.8);
    }
    addRoom(b, 0.2, 0.12);
    finishOneShot(b, -7.0);
    return b;
}

struct Made {
    int cue;
    const char *file;
    Buf samples;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    std::vector<Made> sounds;
    sounds.push_back({kv::cue::kTheme, "00-theme", theme()});
    sounds.push_back({kv::cue::kClick, "01-click", click()});
    sounds.push_back({kv::cue::kBuild, "02-build", buildThud()});
    sounds.push_back({kv::cue::kClear, "03-demolish", demolition()});
    sounds.push_back({kv::cue::kComputerGoldHouse, "04-enemy-goldhouse", goldHouseFanfare()});
    sounds.push_back({kv::cue::kHouseOrRefused, "05-soft-tone", softTone()});
    sounds.push_back({kv::cue::kUnused, "06-unused", unusedTick()});
    sounds.push_back({kv::cue::kPlayerCannon, "07-cannon-ready", playerCannonFanfare()});
    sounds.push_back({kv::cue::kComputerCannon, "08-enemy-cannon-ready", computerCannonFanfare()});
    sounds.push_back(
        {kv::cue::kShotOnBuilding, "09-hit-building", explosion(91, 1.4, 5200, 70, 28, -3.0)});
    sounds.push_back({kv::cue::kComputerShotOnBuilding, "10-enemy-hit-building",
                      explosion(101, 1.1, 2600, 58, 14, -4.0)});
    sounds.push_back({kv::cue::kLevelWon, "11-victory", victory()});
    sounds.push_back({kv::cue::kComputerWall, "12-enemy-wall", computerWall()});
    sounds.push_back({kv::cue::kComputerHouse, "13-enemy-house", computerHouse()});
    sounds.push_back({kv::cue::kWater, "14-splash", splash()});
    sounds.push_back({kv::cue::kShotOnGround, "15-hit-ground", groundHit(151, 1800, 85, -5.0)});
    sounds.push_back(
        {kv::cue::kComputerShotOnGround, "16-enemy-hit-ground", groundHit(161, 1300, 75, -7.0)});

    // The library holds the sounds in file order, and the game plays them by their cue numbers.
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].cue != static_cast<int>(i)) {
            std::fprintf(stderr, "synth_sounds: %s is not at its cue's place\n", sounds[i].file);
            return 1;
        }
    if (sounds.size() != kv::cue::kCount) {
        std::fprintf(stderr, "synth_sounds: %zu sounds, the game plays %d\n", sounds.size(),
                     kv::cue::kCount);
        return 1;
    }

    std::ofstream list(dir / "sounds.lst");
    for (const Made &m : sounds) {
        kv::MonoPcm pcm;
        pcm.rate = R;
        pcm.samples.reserve(m.samples.size());
        for (double x : m.samples)
            pcm.samples.push_back(
                static_cast<int16_t>(std::clamp(std::lround(x * 32767.0), -32767L, 32767L)));
        const auto bytes = kv::encodeWav(pcm);
        const std::filesystem::path path = dir / (std::string(m.file) + ".wav");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "synth_sounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
        list << path.string() << "\n";
    }
    if (!list) {
        std::fprintf(stderr, "synth_sounds: cannot write %s\n",
                     (dir / "sounds.lst").string().c_str());
        return 1;
    }
    return 0;
}
