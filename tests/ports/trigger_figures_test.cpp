// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger on the simulated converter's signals, in frames taken at random phases and sampled
// on the 2/38 ms grid as the converter samples them, at levels the signal passes on both sides
// and on both edges: each frame triggers, every trigger lies within a sample of a crossing of
// the level by the continuous signal on the chosen edge (and of the time the edge takes to climb
// the noise, on a noisy one), and each such crossing has one trigger, never one more on the other
// edge or on noise.
#include "core/acquisition/time_base.h"
#include "core/acquisition/trigger.h"
#include "core/frame_units.h"
#include "core/scope_state.h"
#include "core/time_units.h"
#include "ports/signal_generator.h"
#include "ports/support/simulated_signal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::wave;

constexpr int kFramesPerCase = 100;
constexpr std::uint32_t kSeed = 20270102;
constexpr int kLevelsPerCase = 9;
constexpr std::int32_t kBaseTemps = 3; // position 0: the window starts at sample 1 on every base
// The continuous signal is looked at a little either side of the frame, so that a crossing just
// before its first sample, which a noisy sample may trigger on at index 1, is known too.
constexpr std::int64_t kMarginSamples = 2;

struct FigureCase {
    const char* name;
    SignalSettings signal;
    // Uniform noise of up to this many converter steps, added before the conversion.
    double noiseSteps;
    // The lowest and highest values every frame's samples reach, whatever the phase: the levels
    // checked lie strictly inside, by the hysteresis beyond, so that every edge arms it.
    std::int32_t bottom;
    std::int32_t top;
    std::int32_t hysteresis;
    // How many steps a sample the slowest edge climbs, which the noise's shift of a crossing is
    // reckoned with; unused without noise.
    double slopeStepsPerSample;
};

// The default 2 V either side of 2.56 V: 14 to 114 converter steps.
constexpr std::int32_t kSignalBottom = 14;
constexpr std::int32_t kSignalTop = 114;
// 1 kHz is 19 samples a period: the sample nearest a peak may lie a 38th of a period off it,
// 1.97 V from the middle, which converts to 15 and 113.
constexpr std::int32_t kFastSineBottom = 15;
constexpr std::int32_t kFastSineTop = 113;
// The ramps climb 100 steps in 76 samples; the sample nearest a top stands within that climb of
// it, and a step of noise may take one more off: 112 and 16 are always reached.
constexpr double kRampSlopeStepsPerSample = 100.0 / 76.0;
constexpr std::int32_t kNoisyRampBottom = 16;
constexpr std::int32_t kNoisyRampTop = 112;

const FigureCase kCases[] = {
    {"square", wave(Waveform::Square, 250.0), 0.0, kSignalBottom, kSignalTop, 0, 0.0},
    {"square_widest_rejection", wave(Waveform::Square, 250.0), 0.0, kSignalBottom, kSignalTop,
     kHysteresisMax, 0.0},
    // 250 Hz: 76 samples a period, whose phases repeat from one period to the next.
    {"sine_locked_to_the_frame", wave(Waveform::Sine, 250.0), 0.0, kSignalBottom, kSignalTop, 0,
     0.0},
    {"sine_1kHz", wave(Waveform::Sine, 1000.0), 0.0, kFastSineBottom, kFastSineTop, 0, 0.0},
    {"sine_1kHz_rejection", wave(Waveform::Sine, 1000.0), 0.0, kFastSineBottom, kFastSineTop, 2,
     0.0},
    // One step of noise on a ramp that climbs less than two steps a sample makes the samples step
    // back over the level; a band of two steps is the narrowest that the noise cannot cross.
    {"noisy_triangle", wave(Waveform::Triangle, 125.0), 1.0, kNoisyRampBottom, kNoisyRampTop, 2,
     kRampSlopeStepsPerSample},
    {"noisy_triangle_widest_rejection", wave(Waveform::Triangle, 125.0), 1.0, kNoisyRampBottom,
     kNoisyRampTop, kHysteresisMax, kRampSlopeStepsPerSample},
    {"noisy_sawtooth", wave(Waveform::Sawtooth, 250.0), 1.0, kNoisyRampBottom, kNoisyRampTop, 2,
     kRampSlopeStepsPerSample},
};

// One frame: its samples, and the continuous signal without the noise at every sample's time,
// from kMarginSamples before the first to as many after the last.
struct SampledFrame {
    SampleBuffer samples{};
    std::vector<double> cleanVolts;
    std::int64_t startNs = 0;
};

SampledFrame sampleFrame(const FigureCase& c, std::mt19937& random)
{
    SampledFrame frame;
    frame.startNs = testing::randomFrameStartNs(random);
    SignalGenerator signal(c.signal);
    SignalGenerator noise({.waveform = Waveform::Noise,
                           .amplitudeV = c.noiseSteps * kVoltsPerStep,
                           .offsetV = 0.0,
                           .noiseSeed = random()});
    for (std::int64_t i = -kMarginSamples; i < kSamplesPerFrame + kMarginSamples; ++i) {
        const std::int64_t timeNs = frame.startNs + sampleOffsetNs(i);
        const double volts = signal.voltageAt(timeNs);
        frame.cleanVolts.push_back(volts);
        if (i >= 0 && i < kSamplesPerFrame) {
            frame.samples[static_cast<std::size_t>(i)] =
                valueOfVolts(volts + noise.voltageAt(timeNs));
        }
    }
    return frame;
}

double cleanAt(const SampledFrame& frame, std::int64_t i)
{
    return frame.cleanVolts[static_cast<std::size_t>(i + kMarginSamples)];
}

// The instants, in samples from the first, where the continuous signal reaches the level on the
// edge: between two samples that lie either side of it, narrowed down to the nanosecond. Every
// level checked is held longer than a sample beyond it, so no crossing hides between two samples.
std::vector<double> trueCrossings(const FigureCase& c, const SampledFrame& frame,
                                  std::int32_t level, Front front)
{
    const double levelVolts = level * kVoltsPerStep;
    const bool rising = front == Front::Montant;
    const auto beyond = [&](double volts) {
        return rising ? volts >= levelVolts : volts <= levelVolts;
    };
    SignalGenerator signal(c.signal);
    std::vector<double> crossings;
    for (std::int64_t i = 1 - kMarginSamples; i < kSamplesPerFrame + kMarginSamples; ++i) {
        if (beyond(cleanAt(frame, i - 1)) || !beyond(cleanAt(frame, i))) {
            continue;
        }
        std::int64_t beforeNs = frame.startNs + sampleOffsetNs(i - 1);
        std::int64_t afterNs = frame.startNs + sampleOffsetNs(i);
        while (afterNs - beforeNs > 1) {
            const std::int64_t middleNs = beforeNs + (afterNs - beforeNs) / 2;
            (beyond(signal.voltageAt(middleNs)) ? afterNs : beforeNs) = middleNs;
        }
        crossings.push_back(static_cast<double>(afterNs - frame.startNs) *
                            static_cast<double>(kSamplesPerMs) / static_cast<double>(kNsPerMs));
    }
    return crossings;
}

// Every trigger of the frame, as a Schmitt trigger run across the whole of it fires: the search
// from the start, then again from each trigger found; none when the frame does not trigger.
// Restarting there is the same as running on, since the trigger sample lies at or past the
// level, where the search never arms.
std::vector<std::int32_t> everyTrigger(const SampledFrame& frame, std::int32_t level,
                                       const Synchro& synchro)
{
    const DebutTrace first = chercheDebutTrace(frame.samples, level, synchro, kBaseTemps);
    if (!first.declenche) {
        return {};
    }
    const auto samples = std::span<const std::int32_t>(frame.samples).first(kSamplesPerFrame);
    std::vector<std::int32_t> triggers{first.debutTrace};
    while (const std::optional<std::int32_t> next = chercheDeclenchement(
               samples.subspan(static_cast<std::size_t>(triggers.back())), level, synchro)) {
        triggers.push_back(triggers.back() + *next);
    }
    return triggers;
}

// Whether a sample before the instant lies so far beyond the band, on the side the edge starts
// from, that neither the conversion's rounding nor the noise can bring it back inside.
bool armedBefore(const FigureCase& c, const SampledFrame& frame, std::int32_t level, Front front,
                 double instant)
{
    const double margin = (c.hysteresis + 0.5 + c.noiseSteps) * kVoltsPerStep;
    for (std::int64_t i = 0; static_cast<double>(i) < instant; ++i) {
        const double volts = cleanAt(frame, i);
        if (front == Front::Montant ? volts < level * kVoltsPerStep - margin
                                    : volts > level * kVoltsPerStep + margin) {
            return true;
        }
    }
    return false;
}

// What is wrong with the frame's triggers at the level on the edge; empty when nothing is.
std::string problemWith(const FigureCase& c, const SampledFrame& frame, std::int32_t level,
                        Front front)
{
    const Synchro synchro{
        .front = front, .regle = Regle::Franchissement, .hysteresis = c.hysteresis, .position = 0};
    // One sample, and the time the slowest edge takes to climb the noise.
    const double tolerance =
        1.0 + (c.noiseSteps > 0.0 ? c.noiseSteps / c.slopeStepsPerSample : 0.0);
    const std::vector<std::int32_t> triggers = everyTrigger(frame, level, synchro);
    if (triggers.empty()) {
        return "no trigger";
    }
    const std::vector<double> crossings = trueCrossings(c, frame, level, front);
    std::ostringstream problem;
    // Each trigger takes the nearest crossing; a trigger that has none near it is on the other
    // edge or on noise, and two that take the same one fired twice in a period.
    std::vector<bool> taken(crossings.size(), false);
    for (const std::int32_t trigger : triggers) {
        std::optional<std::size_t> nearest;
        for (std::size_t k = 0; k < crossings.size(); ++k) {
            if (!nearest ||
                std::abs(crossings[k] - trigger) < std::abs(crossings[*nearest] - trigger)) {
                nearest = k;
            }
        }
        if (!nearest || std::abs(crossings[*nearest] - trigger) > tolerance) {
            problem << "trigger at " << trigger << " with no crossing within " << tolerance
                    << " samples";
            return problem.str();
        }
        if (taken[*nearest]) {
            problem << "a second trigger at " << trigger << " for the crossing at "
                    << crossings[*nearest];
            return problem.str();
        }
        taken[*nearest] = true;
    }
    // Every crossing triggers, but for one so near the frame's end that its sample is missing,
    // and the first when nothing before it surely armed the band.
    const double lastTriggered = kSamplesPerFrame - 1 - tolerance;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        const bool mayGoUnseen = crossings[k] > lastTriggered ||
                                 (k == 0 && !armedBefore(c, frame, level, front, crossings[k]));
        if (!taken[k] && !mayGoUnseen) {
            problem << "no trigger for the crossing at " << crossings[k];
            return problem.str();
        }
    }
    return {};
}

// A failure names the case rather than its bytes.
void PrintTo(const FigureCase& c, std::ostream* out)
{
    *out << c.name;
}

class TriggerOnSimulatedSignals : public ::testing::TestWithParam<FigureCase> {};

TEST_P(TriggerOnSimulatedSignals, TriggersOnEveryFrameNearEachCrossingOnceAPeriod)
{
    const FigureCase& c = GetParam();
    const std::int32_t lowest = c.bottom + 1 + c.hysteresis;
    const std::int32_t highest = c.top - 1 - c.hysteresis;
    ASSERT_LT(lowest, highest);
    std::mt19937 random(kSeed);
    for (int n = 0; n < kFramesPerCase; ++n) {
        const SampledFrame frame = sampleFrame(c, random);
        for (int step = 0; step < kLevelsPerCase; ++step) {
            const std::int32_t level = lowest + (highest - lowest) * step / (kLevelsPerCase - 1);
            for (const Front front : {Front::Montant, Front::Descendant}) {
                const std::string problem = problemWith(c, frame, level, front);
                ASSERT_EQ(problem, "")
                    << "frame " << n << " from " << frame.startNs << " ns, level " << level
                    << (front == Front::Montant ? " rising" : " falling");
            }
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<FigureCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Signals, TriggerOnSimulatedSignals, ::testing::ValuesIn(kCases), caseName);

} // namespace
} // namespace torvane
