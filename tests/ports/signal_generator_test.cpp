// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/signal_generator.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::int64_t kMs = 1'000'000; // ns
constexpr double kVolts = 1e-9;         // tolerance of the waveforms' arithmetic

// 250 Hz, 2 V peak around 2.56 V: one cycle every 4 ms, between 0.56 V and 4.56 V.
SignalSettings settingsFor(Waveform waveform)
{
    SignalSettings settings;
    settings.waveform = waveform;
    return settings;
}

TEST(SignalGenerator, EveryWaveformStartsOnTheOffsetRisingAndSwingsItsAmplitude)
{
    struct Case {
        Waveform waveform;
        const char* name;
        std::int64_t timeNs;
        double volts;
    };
    const Case cases[] = {
        {Waveform::Sine, "sine", 0, 2.56},
        {Waveform::Sine, "sine", 1 * kMs, 4.56},
        {Waveform::Sine, "sine", 2 * kMs, 2.56},
        {Waveform::Sine, "sine", 3 * kMs, 0.56},
        {Waveform::Sine, "sine", 5 * kMs, 4.56}, // the next cycle
        {Waveform::Square, "square", 0, 4.56},
        {Waveform::Square, "square", 2 * kMs - 1000, 4.56},
        {Waveform::Square, "square", 2 * kMs, 0.56},
        {Waveform::Square, "square", 4 * kMs - 1000, 0.56},
        {Waveform::Square, "square", 4 * kMs, 4.56},
        {Waveform::Triangle, "triangle", 0, 2.56},
        {Waveform::Triangle, "triangle", kMs / 2, 3.56},
        {Waveform::Triangle, "triangle", 1 * kMs, 4.56},
        {Waveform::Triangle, "triangle", 2 * kMs, 2.56},
        {Waveform::Triangle, "triangle", 3 * kMs, 0.56},
        {Waveform::Triangle, "triangle", 7 * kMs / 2, 1.56},
        {Waveform::Sawtooth, "sawtooth", 0, 2.56},
        {Waveform::Sawtooth, "sawtooth", 1 * kMs, 3.56},
        {Waveform::Sawtooth, "sawtooth", 2 * kMs, 0.56}, // the fall back to the bottom
        {Waveform::Sawtooth, "sawtooth", 3 * kMs, 1.56},
        {Waveform::Dc, "dc", 0, 2.56},
        {Waveform::Dc, "dc", 1 * kMs, 2.56},
        {Waveform::Dc, "dc", 1234567, 2.56},
    };
    for (const auto& c : cases) {
        SignalGenerator generator(settingsFor(c.waveform));
        EXPECT_NEAR(generator.voltageAt(c.timeNs), c.volts, kVolts)
            << c.name << " at " << c.timeNs << " ns";
    }
}

TEST(SignalGenerator, FrequencyAmplitudeAndOffsetScaleTheWave)
{
    SignalSettings settings;
    settings.waveform = Waveform::Triangle;
    settings.frequencyHz = 1000.0; // one cycle per ms
    settings.amplitudeV = 0.5;
    settings.offsetV = 1.0;
    SignalGenerator generator(settings);
    EXPECT_NEAR(generator.voltageAt(kMs / 4), 1.5, kVolts);
    EXPECT_NEAR(generator.voltageAt(3 * kMs / 4), 0.5, kVolts);
}

std::vector<double> noiseDraws(std::uint64_t seed, int count)
{
    SignalSettings settings = settingsFor(Waveform::Noise);
    settings.noiseSeed = seed;
    SignalGenerator generator(settings);
    std::vector<double> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(generator.voltageAt(0));
    }
    return draws;
}

TEST(SignalGenerator, NoiseIsUniformAroundTheOffsetAndRepeatsWithItsSeed)
{
    const std::vector<double> draws = noiseDraws(7, 10000);
    double sum = 0.0;
    int upperHalf = 0;
    for (const double volts : draws) {
        ASSERT_GE(volts, 0.56);
        ASSERT_LT(volts, 4.56);
        sum += volts;
        upperHalf += volts >= 2.56 ? 1 : 0;
    }
    EXPECT_NEAR(sum / static_cast<double>(draws.size()), 2.56, 0.05);
    EXPECT_NEAR(upperHalf, 5000, 200);
    EXPECT_EQ(noiseDraws(7, 100), std::vector<double>(draws.begin(), draws.begin() + 100));
    EXPECT_NE(noiseDraws(8, 100), noiseDraws(7, 100));
}

} // namespace
} // namespace torvane
