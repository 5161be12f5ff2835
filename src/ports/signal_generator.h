// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

namespace torvane {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Dc, Noise };

// The input of the simulated converter. Every periodic waveform starts its cycle at time 0 on the
// offset, rising, and swings amplitudeV either side of it; Dc is the offset alone; Noise is
// uniform within offset ± amplitude, drawn afresh at each conversion from a seeded generator.
struct SignalSettings {
    Waveform waveform = Waveform::Sine;
    double frequencyHz = 250.0;
    double amplitudeV = 2.0; // peak
    double offsetV = 2.56;
    std::uint64_t noiseSeed = 1;
};

class SignalGenerator {
public:
    explicit SignalGenerator(const SignalSettings& settings);

    // The input voltage at timeNs on the converter's clock.
    double voltageAt(std::int64_t timeNs);

private:
    double cyclePhase(std::int64_t timeNs) const; // 0 <= phase < 1
    double noiseUnit();                           // uniform in [-1, 1)

    SignalSettings settings_;
    std::mt19937_64 noise_;
};

} // namespace torvane
