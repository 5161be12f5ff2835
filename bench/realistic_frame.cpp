// SPDX-License-Identifier: GPL-3.0-or-later
#include "realistic_frame.h"

#include "ports/signal_generator.h"
#include "ports/simulated_converter.h"

#include <cstddef>
#include <random>

namespace torvane {

namespace {

constexpr double kSamplePeriodNs = 2.0e6 / 38.0; // the sample period the time base presumes
constexpr double kNoiseV = 0.04;                 // standard deviation: one converter step
constexpr std::uint64_t kNoiseSeed = 2001;

} // namespace

SampleBuffer realisticFrame()
{
    SignalGenerator sine{SignalSettings{}};
    std::mt19937_64 noiseSource(kNoiseSeed);
    std::normal_distribution<double> noise(0.0, kNoiseV);
    SampleBuffer frame{};
    for (std::size_t i = 0; i < kSamplesPerFrame; ++i) {
        const auto timeNs = static_cast<std::int64_t>(static_cast<double>(i) * kSamplePeriodNs);
        frame[i] = valueOfVolts(sine.voltageAt(timeNs) + noise(noiseSource));
    }
    return frame;
}

bool acquireRealisticFrame(ScopeState& state)
{
    state.echantillons = realisticFrame();
    state.niveauSynchro = kRealisticTriggerLevel;
    const DebutTrace debut = chercheDebutTrace(state.echantillons, state.niveauSynchro,
                                               {.front = kRealisticTriggerFront}, state.baseTemps);
    state.debutTrace = debut.debutTrace;
    return debut.declenche;
}

} // namespace torvane
