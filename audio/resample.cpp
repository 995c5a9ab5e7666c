#include "audio/resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace kv {

namespace {
// Zero crossings of the sinc on each side. With a Blackman window this makes the step from pass
// to stop band about 17% of the cut-off wide, with the stop band some 74 dB down.
constexpr int kZeroCrossings = 32;
constexpr int kStepsPerCrossing = 256;
// The cut-off, as a part of the lower rate's Nyquist frequency: low enough that the whole
// transition band lies below it, so nothing folds back.
constexpr double kCutoff = 0.92;

// The windowed sinc at u zero crossings from the centre, u = 0 .. kZeroCrossings, tabulated.
const std::array<float, kZeroCrossings * kStepsPerCrossing + 2> &kernelTable() {
    static const auto table = [] {
        std::array<float, kZeroCrossings * kStepsPerCrossing + 2> t{};
        for (size_t i = 0; i < t.size(); ++i) {
            const double u = double(i) / kStepsPerCrossing;
            if (u >= kZeroCrossings)
                continue;
            const double sinc =
                u == 0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
            const double w = std::numbers::pi * (u / kZeroCrossings + 1.0);
            const double blackman = 0.42 - 0.5 * std::cos(w) + 0.08 * std::cos(2.0 * w);
            t[i] = static_cast<float>(sinc * blackman);
        }
        return t;
    }();
    return table;
}

double kernel(double u) { // u >= 0, in zero crossings
    const auto &t = kernelTable();
    const double at = u * kStepsPerCrossing;
    const auto i = static_cast<size_t>(at);
    if (i + 1 >= t.size())
        return 0.0;
    const double f = at - double(i);
    return t[i] + (t[i + 1] - t[i]) * f;
}
} // namespace

uint64_t resampledLength(uint64_t n, int fromRate, int toRate) {
    if (fromRate == toRate || n == 0)
        return n;
    return std::max<uint64_t>(1, (n * uint64_t(toRate) + uint64_t(fromRate) / 2) / uint64_t(fromRate));
}

namespace {

void checkRates(int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || fromRate > 1000000 || toRate > 1000000)
        throw std::invalid_argument("sample rate out of range");
}

// The filter both ways share.
struct Filter {
    double cutoff;             // in cycles per input sample
    double crossingsPerSample; // zero crossings of the sinc per input sample
    double halfWidth;          // in input samples
    double step;               // input samples per output sample
    Filter(int fromRate, int toRate)
        : cutoff(0.5 * std::min(1.0, double(toRate) / double(fromRate)) * kCutoff),
          crossingsPerSample(2.0 * cutoff), halfWidth(kZeroCrossings / crossingsPerSample),
          step(double(fromRate) / double(toRate)) {}
};

// Rounded half away from zero, as lround rounds, without the library call or a branch on the
// sign (which sound takes at random).
int16_t toSample(double v) {
    const double c = std::clamp(v, -32768.0, 32767.0);
    return static_cast<int16_t>(static_cast<int>(c + std::copysign(0.5, c)));
}

// A dot product of `n` floats, n a multiple of kDotBlock, in two vectors of eight running
// sums (the compiler's vector types). Only the grouping of the sums differs from one running
// total.
constexpr int kDotBlock = 16;
using Floats8 = float __attribute__((vector_size(32)));
inline double Dot(const float *w, const float *x, int n) {
    Floats8 a = {}, b = {};
    for (int k = 0; k < n; k += kDotBlock) {
        Floats8 w0, x0, w1, x1;
        std::memcpy(&w0, w + k, sizeof w0);
        std::memcpy(&x0, x + k, sizeof x0);
        std::memcpy(&w1, w + k + 8, sizeof w1);
        std::memcpy(&x1, x + k + 8, sizeof x1);
        a += w0 * x0;
        b += w1 * x1;
    }
    a += b;
    return double((a[0] + a[4]) + (a[1] + a[5])) + double((a[2] + a[6]) + (a[3] + a[7]));
}

// `count` output samples whose windows lie wholly inside the sound: x is the first sample of
// the first one's window, and each next one moves wholeStep + partStep / L samples on. Built
// for the wider vectors too where the processor has them.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void InteriorSamples(const float *weights, int taps, uint64_t L, uint64_t wholeStep,
                     uint64_t partStep, uint64_t phase, const float *x, int16_t *out,
                     size_t count) {
    for (size_t i = 0; i < count; ++i) {
        out[i] = toSample(Dot(weights + phase * uint64_t(taps), x, taps));
        x += wholeStep;
        phase += partStep;
        if (phase >= L) {
            phase -= L;
            ++x;
        }
    }
}

} // namespace

// Output sample j, from every input sample within the filter's reach.
int16_t referenceSample(std::span<const int16_t> in, const Filter &filter, uint64_t j) {
    const int64_t n = static_cast<int64_t>(in.size());
    const double t = double(j) * filter.step;
    const auto first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(t - filter.halfWidth)));
    const auto last =
        std::min<int64_t>(n - 1, static_cast<int64_t>(std::floor(t + filter.halfWidth)));
    double acc = 0.0, weights = 0.0;
    for (int64_t i = first; i <= last; ++i) {
        const double w = kernel(std::abs(t - double(i)) * filter.crossingsPerSample);
        acc += w * in[static_cast<size_t>(i)];
        weights += w;
    }
    // Dividing by the weights used keeps the level right at both ends of the sound.
    return toSample(weights > 1e-9 ? acc / weights : 0.0);
}

std::vector<int16_t> resampleMonoReference(std::span<const int16_t> in, int fromRate, int toRate) {
    checkRates(fromRate, toRate);
    if (fromRate == toRate || in.empty())
        return {in.begin(), in.end()};
    const Filter filter(fromRate, toRate);
    std::vector<int16_t> out(static_cast<size_t>(resampledLength(in.size(), fromRate, toRate)));
    for (size_t j = 0; j < out.size(); ++j)
        out[j] = referenceSample(in, filter, j);
    return out;
}

// The same filter, with its weights worked out once per phase instead of once per tap of every
// output sample. Output sample j lies at input position j * M / L (L / M the ratio of the
// rates in lowest terms), so its fraction past the input sample before it is one of L phases,
// and each phase has one set of weights. Samples near either end, whose window runs off the
// sound, are left to the reference, which divides by the weights it used there.
std::vector<int16_t> resampleMono(std::span<const int16_t> in, int fromRate, int toRate) {
    checkRates(fromRate, toRate);
    if (fromRate == toRate || in.empty())
        return {in.begin(), in.end()};
    const uint64_t g = std::gcd(uint64_t(fromRate), uint64_t(toRate));
    const uint64_t L = uint64_t(toRate) / g, M = uint64_t(fromRate) / g;
    const Filter filter(fromRate, toRate);
    const int reach = static_cast<int>(std::ceil(filter.halfWidth)); // taps each side
    // The window, 2 * reach + 2 samples, padded with weights of 0 to whole blocks of the sum.
    const int taps = (2 * reach + 2 + kDotBlock - 1) / kDotBlock * kDotBlock;
    // Odd rates have thousands of phases; their tables would cost more than they save, and so
    // would any table for a sound shorter than a few rounds of its phases.
    constexpr uint64_t kMaxTableWeights = uint64_t(1) << 22;
    if (L * uint64_t(taps) > kMaxTableWeights ||
        resampledLength(in.size(), fromRate, toRate) < 4 * L)
        return resampleMonoReference(in, fromRate, toRate);

    // weights[p][k]: the weight of input sample base - reach + k for phase p, divided by the
    // sum of the phase's weights as the reference divides by the weights it used.
    std::vector<float> weights(static_cast<size_t>(L) * size_t(taps), 0.0f);
    std::vector<double> row(static_cast<size_t>(taps));
    for (uint64_t p = 0; p < L; ++p) {
        const double frac = double(p) / double(L);
        double sum = 0.0;
        for (int k = 0; k < taps; ++k) {
            const double d = std::abs(frac - double(k - reach));
            row[size_t(k)] = d > filter.halfWidth ? 0.0 : kernel(d * filter.crossingsPerSample);
            sum += row[size_t(k)];
        }
        for (int k = 0; k < taps; ++k)
            weights[static_cast<size_t>(p) * size_t(taps) + size_t(k)] =
                static_cast<float>(row[size_t(k)] / sum);
    }

    const uint64_t n = in.size();
    const uint64_t outCount = resampledLength(n, fromRate, toRate);
    std::vector<int16_t> out(static_cast<size_t>(outCount));
    auto baseOf = [&](uint64_t j) { return j * M / L; }; // the input sample at or before j
    // Output samples [first, end) have their whole window inside the sound; those before and
    // after are the reference's.
    const auto firstWith = [&](uint64_t base) { // the first j whose base is at least `base`
        return std::min(outCount, (base * L + M - 1) / M);
    };
    const uint64_t first = firstWith(uint64_t(reach));
    const uint64_t end = n + uint64_t(reach) >= uint64_t(taps)
                             ? std::max(first, firstWith(n + uint64_t(reach) - uint64_t(taps) + 1))
                             : first;
    for (uint64_t j = 0; j < first; ++j)
        out[static_cast<size_t>(j)] = referenceSample(in, filter, j);
    for (uint64_t j = end; j < outCount; ++j)
        out[static_cast<size_t>(j)] = referenceSample(in, filter, j);
    // The input is taken as floats a stretch at a time, so that the sums are plain vector
    // arithmetic, without a copy of the whole sound.
    auto stretches = [&](uint64_t from, uint64_t to) {
        constexpr uint64_t kOutputsPerStretch = 8192;
        std::vector<float> xs;
        for (uint64_t j0 = from; j0 < to; j0 += kOutputsPerStretch) {
            const uint64_t j1 = std::min(to, j0 + kOutputsPerStretch);
            const uint64_t lo = baseOf(j0) - uint64_t(reach);
            const uint64_t hi = baseOf(j1 - 1) - uint64_t(reach) + uint64_t(taps);
            xs.assign(in.begin() + static_cast<std::ptrdiff_t>(lo),
                      in.begin() + static_cast<std::ptrdiff_t>(hi));
            InteriorSamples(weights.data(), taps, L, M / L, M % L, j0 * M % L, xs.data(),
                            &out[static_cast<size_t>(j0)], static_cast<size_t>(j1 - j0));
        }
    };
    // A long sound is shared out among a few threads, each its own run of output samples; a
    // short one is not worth starting them. Every sample comes out the same either way.
    constexpr uint64_t kWeightsPerThread = uint64_t(1) << 24; // some 5 ms of work
    const uint64_t work = (end - first) * uint64_t(taps);
    const unsigned threads = static_cast<unsigned>(std::min<uint64_t>(
        {uint64_t(std::max(1u, std::thread::hardware_concurrency())), 4, work / kWeightsPerThread}));
    if (threads <= 1) {
        stretches(first, end);
    } else {
        std::vector<std::thread> helpers;
        const uint64_t share = (end - first + threads - 1) / threads;
        for (unsigned t = 1; t < threads; ++t) {
            const uint64_t from = std::min(end, first + share * t);
            helpers.emplace_back(stretches, from, std::min(end, from + share));
        }
        stretches(first, std::min(end, first + share));
        for (std::thread &h : helpers)
            h.join();
    }
    return out;
}

} // namespace kv
