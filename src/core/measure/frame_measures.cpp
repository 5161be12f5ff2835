// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/frame_measures.h"

#include "core/display/trace_mapping.h"
#include "core/time_units.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace torvane {

namespace {

// The hysteresis is a tenth of the peak to peak, and never less than one step.
constexpr double kHysteresisShareOfVcc = 0.1;
constexpr double kLeastHysteresisSteps = 1.0;

// The crossings of the middle level, counted as they come: the first and the last rising one,
// how many there were, and the time above the middle between successive rising ones.
class CrossingCount {
public:
    void rising(double at)
    {
        if (risings_ == 0) {
            first_ = at;
        } else if (fallenSinceRise_) {
            highSamples_ += fall_ - last_;
        }
        last_ = at;
        ++risings_;
        fallenSinceRise_ = false;
    }

    void falling(double at)
    {
        if (risings_ > 0) {
            fall_ = at;
            fallenSinceRise_ = true;
        }
    }

    bool hasPeriod() const { return risings_ >= 2; }
    double firstRising() const { return first_; }
    double lastRising() const { return last_; }
    double periodSamples() const { return (last_ - first_) / (risings_ - 1); }
    double highShare() const { return highSamples_ / (last_ - first_); }

private:
    int risings_ = 0;
    double first_ = 0.0;
    double last_ = 0.0;
    double fall_ = 0.0;
    bool fallenSinceRise_ = false;
    double highSamples_ = 0.0;
};

// Where the segment from sample i − 1 (value before) to sample i (value after) meets the middle
// level, twice of which is middle2, as a fractional sample index.
double crossingInstant(std::int32_t i, std::int64_t before, std::int64_t after,
                       std::int64_t middle2)
{
    return static_cast<double>(i - 1) +
           static_cast<double>(middle2 - 2 * before) / static_cast<double>(2 * (after - before));
}

// Integer comparisons only, the middle level doubled so that it stays whole (in 64 bits, so that
// no sample value can overflow it): the interpolation runs at the crossings alone, a few dozen a
// frame.
void countCrossings(std::span<const std::int32_t> frame, std::int32_t lowest, std::int32_t highest,
                    CrossingCount& count)
{
    const std::int64_t middle2 = std::int64_t{lowest} + highest;
    const double halfBand =
        std::max(static_cast<double>(std::int64_t{highest} - lowest) * kHysteresisShareOfVcc,
                 kLeastHysteresisSteps) /
        2.0;
    // The values beyond the band: above middle + halfBand, below middle − halfBand.
    const auto firstAbove =
        static_cast<std::int64_t>(std::floor(static_cast<double>(middle2) / 2.0 + halfBand)) + 1;
    const auto lastBelow =
        static_cast<std::int64_t>(std::ceil(static_cast<double>(middle2) / 2.0 - halfBand)) - 1;

    enum class Side { Unknown, Low, High };
    Side side = Side::Unknown;
    double lastPass = 0.0; // the latest pass over the middle towards the side not yet reached
    std::int64_t before = frame[0];
    const auto samples = static_cast<std::int32_t>(frame.size());
    for (std::int32_t i = 0; i < samples; ++i) {
        const std::int64_t value = frame[static_cast<std::size_t>(i)];
        if ((side == Side::Low && 2 * before < middle2 && 2 * value >= middle2) ||
            (side == Side::High && 2 * before > middle2 && 2 * value <= middle2)) {
            lastPass = crossingInstant(i, before, value, middle2);
        }
        if (value >= firstAbove) {
            if (side == Side::Low) {
                count.rising(lastPass);
            }
            side = Side::High;
        } else if (value <= lastBelow) {
            if (side == Side::High) {
                count.falling(lastPass);
            }
            side = Side::Low;
        }
        before = value;
    }
}

// The mean and the root mean square of samples, in volts.
void levelsOf(std::span<const std::int32_t> samples, FrameMeasures& measures)
{
    std::int64_t sum = 0;
    std::int64_t sumOfSquares = 0;
    for (const std::int32_t sample : samples) {
        sum += sample;
        sumOfSquares += std::int64_t{sample} * sample;
    }
    const auto count = static_cast<double>(samples.size());
    measures.vmoyV = static_cast<double>(sum) / count * kVoltsPerStep;
    measures.veffV = std::sqrt(static_cast<double>(sumOfSquares) / count) * kVoltsPerStep;
}

} // namespace

FrameMeasures mesureTrame(Frame frame, double usPerSample)
{
    return mesureEchantillons(frame, usPerSample);
}

FrameMeasures mesureEchantillons(std::span<const std::int32_t> frame, double usPerSample)
{
    const auto [lowest, highest] = std::minmax_element(frame.begin(), frame.end());
    FrameMeasures measures;
    measures.vmaxV = *highest * kVoltsPerStep;
    measures.vminV = *lowest * kVoltsPerStep;
    measures.vccV = static_cast<double>(std::int64_t{*highest} - *lowest) * kVoltsPerStep;

    CrossingCount crossings;
    countCrossings(frame, *lowest, *highest, crossings);
    if (!crossings.hasPeriod()) {
        levelsOf(frame, measures);
        return measures;
    }
    const double periodMs = crossings.periodSamples() * usPerSample / kUsPerMs;
    measures.periodeMs = periodMs;
    measures.frequenceHz = kMsPerS / periodMs;
    measures.rapportCycliquePct = crossings.highShare() * kPercent;
    // Over whole periods, from the first rising crossing to the last: a part of a period at
    // either end of the frame would pull the mean and the RMS its way.
    const auto from = static_cast<std::size_t>(std::lround(crossings.firstRising()));
    const auto to = static_cast<std::size_t>(std::lround(crossings.lastRising()));
    levelsOf(frame.subspan(from, to - from), measures);
    return measures;
}

std::optional<double> tensionEnColonne(const ScopeState& state, std::int32_t x)
{
    if (x < 0 || x >= kScreenPx) {
        return std::nullopt;
    }
    const std::int64_t index = TraceMapping(state).sampleInColumn(x);
    if (index < 0 || index >= kSamplesPerFrame) {
        return std::nullopt;
    }
    return state.echantillons[static_cast<std::size_t>(index)] * kVoltsPerStep;
}

} // namespace torvane
