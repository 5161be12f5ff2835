// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/signal_generator.h"

#include "core/time_units.h"

#include <cmath>
#include <numbers>

namespace torvane {

namespace {

constexpr int kMantissaBits = 53;

// The waveforms as a function of the cycle phase, each between -1 and +1.
double sine(double phase)
{
    return std::sin(2.0 * std::numbers::pi * phase);
}

double square(double phase)
{
    return phase < 0.5 ? 1.0 : -1.0;
}

double triangle(double phase)
{
    if (phase < 0.25) {
        return 4.0 * phase;
    }
    if (phase < 0.75) {
        return 2.0 - 4.0 * phase;
    }
    return 4.0 * phase - 4.0;
}

double sawtooth(double phase)
{
    return phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0;
}

} // namespace

SignalGenerator::SignalGenerator(const SignalSettings& settings)
    : settings_(settings)
    , noise_(settings.noiseSeed)
{}

double SignalGenerator::voltageAt(std::int64_t timeNs)
{
    double unit = 0.0;
    switch (settings_.waveform) {
    case Waveform::Sine:
        unit = sine(cyclePhase(timeNs));
        break;
    case Waveform::Square:
        unit = square(cyclePhase(timeNs));
        break;
    case Waveform::Triangle:
        unit = triangle(cyclePhase(timeNs));
        break;
    case Waveform::Sawtooth:
        unit = sawtooth(cyclePhase(timeNs));
        break;
    case Waveform::Dc:
        return settings_.offsetV;
    case Waveform::Noise:
        unit = noiseUnit();
        break;
    }
    return settings_.offsetV + settings_.amplitudeV * unit;
}

double SignalGenerator::cyclePhase(std::int64_t timeNs) const
{
    const double cycles = static_cast<double>(timeNs) / kNsPerS * settings_.frequencyHz;
    const double phase = cycles - std::floor(cycles);
    // Rounding can bring a phase just below a whole cycle up to exactly 1.
    return phase < 1.0 ? phase : 0.0;
}

double SignalGenerator::noiseUnit()
{
    // The top 53 bits of the engine's output, whose sequence the standard fixes, so a seed gives
    // the same noise on every platform.
    const auto bits = noise_() >> (64 - kMantissaBits);
    const double unit = std::ldexp(static_cast<double>(bits), -kMantissaBits); // [0, 1)
    return 2.0 * unit - 1.0;
}

} // namespace torvane
