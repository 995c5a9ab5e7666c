#include "audio/resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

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

std::vector<int16_t> resampleMono(std::span<const int16_t> in, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || fromRate > 1000000 || toRate > 1000000)
        throw std::invalid_argument("sample rate out of range");
    if (fromRate == toRate || in.empty())
        return {in.begin(), in.end()};

    const uint64_t n = in.size();
    const uint64_t outCount = resampledLength(n, fromRate, toRate);
    // Cut-off in cycles per input sample.
    const double cutoff = 0.5 * std::min(1.0, double(toRate) / double(fromRate)) * kCutoff;
    const double crossingsPerSample = 2.0 * cutoff;
    const double halfWidth = kZeroCrossings / crossingsPerSample; // in input samples
    const double step = double(fromRate) / double(toRate);

    std::vector<int16_t> out(static_cast<size_t>(outCount));
    for (uint64_t j = 0; j < outCount; ++j) {
        const double t = double(j) * step;
        const auto first = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(t - halfWidth)));
        const auto last = std::min<int64_t>(static_cast<int64_t>(n) - 1,
                                            static_cast<int64_t>(std::floor(t + halfWidth)));
        double acc = 0.0, weights = 0.0;
        for (int64_t i = first; i <= last; ++i) {
            const double w = kernel(std::abs(t - double(i)) * crossingsPerSample);
            acc += w * in[static_cast<size_t>(i)];
            weights += w;
        }
        // Dividing by the weights used keeps the level right at both ends of the sound.
        const double v = weights > 1e-9 ? acc / weights : 0.0;
        out[static_cast<size_t>(j)] =
            static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return out;
}

} // namespace kv
