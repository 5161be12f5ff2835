// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum of the simulated converter's signals, in frames taken at random phases and sampled
// on the 2/38 ms grid as the converter samples them, through every window: a sine's frequency
// and RMS level, a square's odd harmonics and its even ones gone, a tone above half the rate
// folded below it, and a DC level that leaves nothing once its mean is removed.
#include "core/acquisition/time_base.h"
#include "core/frame_units.h"
#include "core/measure/fourier.h"
#include "core/scope_state.h"
#include "ports/signal_generator.h"
#include "ports/support/simulated_signal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::wave;

using Samples = std::array<std::int32_t, kSamplesPerFrame>;

constexpr int kFramesPerCase = 10;
constexpr std::uint32_t kSeed = 20270311;
// One bin: 19,000 Hz over the 2800 samples of a frame.
constexpr double kBinHz = static_cast<double>(kSamplesPerSecond) / kSamplesPerFrame;

// The readouts' frequency within 0.7 Hz, a tenth of a bin, with every window; the level of a sine
// within 0.1 dB, and the rectangular window's within 0.25 dB, as a sine between two bins leaks
// out of its lobe.
constexpr double kFrequencyToleranceHz = 0.7;

struct WindowFigures {
    FenetreSpectre window;
    const char* name;
    double levelDb;
};

constexpr WindowFigures kWindows[] = {
    {FenetreSpectre::Hann, "Hann", 0.1},
    {FenetreSpectre::Rectangulaire, "rectangular", 0.25},
    {FenetreSpectre::FlatTop, "flat-top", 0.1},
    {FenetreSpectre::BlackmanHarris, "Blackman-Harris", 0.1},
};

// A frame of the signal from a random instant of its first second, as the converter converts it.
Samples sampleFrame(const SignalSettings& settings, std::mt19937& random)
{
    const std::int64_t startNs = testing::randomFrameStartNs(random);
    SignalGenerator signal(settings);
    Samples frame{};
    for (std::size_t i = 0; i < kSamplesPerFrame; ++i) {
        frame[i] =
            valueOfVolts(signal.voltageAt(startNs + sampleOffsetNs(static_cast<std::int64_t>(i))));
    }
    return frame;
}

double dbv(double veff)
{
    return 20.0 * std::log10(veff);
}

LecturesSpectre readoutsOf(Spectre& spectre, const Samples& frame)
{
    spectre.reset();
    spectre.ajouteTrame(frame, kUsPerSample);
    return spectre.lectures();
}

// The simulated converter's default amplitude, 2 V either side of 2.56 V, is 1.414 V RMS,
// +3.01 dBV.
const double kSineDbv = dbv(2.0 / std::sqrt(2.0));

// Through each window, kFramesPerCase frames of the signal, each from a random start, read and
// handed to `check` with the window's figures and its spectrum. A fatal failure in `check` ends
// the run, as it would end a test.
void forEachFrame(
    std::uint32_t seed, const SignalSettings& signal,
    const std::function<void(const WindowFigures&, const Spectre&, const LecturesSpectre&)>& check)
{
    std::mt19937 random(seed);
    for (const WindowFigures& w : kWindows) {
        Spectre spectre;
        spectre.regle({.fenetre = w.window});
        for (int f = 0; f < kFramesPerCase; ++f) {
            SCOPED_TRACE(std::string(w.name) + ", frame " + std::to_string(f));
            check(w, spectre, readoutsOf(spectre, sampleFrame(signal, random)));
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(SpectrumFiguresTest, SineReadsItsFrequencyAndLevel)
{
    forEachFrame(kSeed, wave(Waveform::Sine, 1000.0),
                 [](const WindowFigures& w, const Spectre&, const LecturesSpectre& readouts) {
                     ASSERT_TRUE(readouts.fondamentale.has_value());
                     EXPECT_NEAR(readouts.fondamentale->frequenceHz, 1000.0, kFrequencyToleranceHz);
                     EXPECT_NEAR(readouts.fondamentale->dbv, kSineDbv, w.levelDb);
                 });
}

// 12 kHz, above the 9.5 kHz that 19,000 samples a second can hold, is seen at 19 − 12 = 7 kHz, and
// read there; its harmonics would stand above 9.5 kHz.
TEST(SpectrumFiguresTest, AToneAboveHalfTheRateFoldsBelowIt)
{
    forEachFrame(kSeed + 1, wave(Waveform::Sine, 12000.0),
                 [](const WindowFigures& w, const Spectre&, const LecturesSpectre& readouts) {
                     ASSERT_TRUE(readouts.fondamentale.has_value());
                     EXPECT_NEAR(readouts.fondamentale->frequenceHz, 7000.0, kFrequencyToleranceHz);
                     EXPECT_NEAR(readouts.fondamentale->dbv, kSineDbv, w.levelDb);
                     EXPECT_TRUE(readouts.harmoniques.empty());
                     EXPECT_FALSE(readouts.dhtPct.has_value());
                 });
}

// A 250 Hz square is 76 samples a period, 38 high and 38 low: its even harmonics vanish, its odd
// ones stand at 1/3, 1/5, 1/7 of its fundamental, and its distortion over the harmonics up to the
// tenth is √(1/9 + 1/25 + 1/49 + 1/81), 42.9 %.
TEST(SpectrumFiguresTest, SquareHasItsOddHarmonicsOnly)
{
    constexpr double kHarmonicDb = 0.5;
    constexpr double kEvenBelowDb = -30.0;
    const double squareThdPct = 100.0 * std::sqrt(1.0 / 9.0 + 1.0 / 25.0 + 1.0 / 49.0 + 1.0 / 81.0);
    forEachFrame(
        kSeed + 2, wave(Waveform::Square, 250.0),
        [&](const WindowFigures& w, const Spectre& spectre, const LecturesSpectre& readouts) {
            ASSERT_TRUE(readouts.fondamentale.has_value());
            EXPECT_NEAR(readouts.fondamentale->frequenceHz, 250.0, kFrequencyToleranceHz);
            ASSERT_EQ(readouts.harmoniques.size(), 4U);
            for (const HarmoniqueSpectre& h : readouts.harmoniques) {
                SCOPED_TRACE("harmonic " + std::to_string(h.rang));
                if (h.rang % 2 == 0) {
                    EXPECT_LT(h.relatifDb, kEvenBelowDb);
                } else {
                    EXPECT_NEAR(h.relatifDb, dbv(1.0 / h.rang), kHarmonicDb);
                }
            }
            ASSERT_TRUE(readouts.dhtPct.has_value());
            EXPECT_NEAR(*readouts.dhtPct, squareThdPct, 1.0);
            // The seventh, past the harmonics listed, in the spectrum itself: through the flat-top
            // window each line's strongest bin stands at its level.
            if (w.window == FenetreSpectre::FlatTop) {
                const std::vector<double>& veff = spectre.spectre().veff;
                const auto strongestNear = [&](double hz) {
                    const auto bin = static_cast<std::ptrdiff_t>(std::lround(hz / kBinHz));
                    return *std::max_element(veff.begin() + bin - 2, veff.begin() + bin + 3);
                };
                EXPECT_NEAR(dbv(strongestNear(1750.0) / strongestNear(250.0)), dbv(1.0 / 7.0),
                            kHarmonicDb);
            }
        });
}

// A DC level leaves no bin above −60 dBV, 1 mV, once the mean is removed, and no line to read.
TEST(SpectrumFiguresTest, DcLeavesNothingOnceItsMeanIsRemoved)
{
    std::mt19937 random(kSeed + 3);
    const double kFloorV = std::pow(10.0, -60.0 / 20.0);
    for (const WindowFigures& w : kWindows) {
        Spectre spectre;
        spectre.regle({.fenetre = w.window});
        for (const double offsetV : {0.04, 2.56, 5.12}) {
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(offsetV) + " V");
            SignalSettings dc = wave(Waveform::Dc, 0.0);
            dc.offsetV = offsetV;
            const LecturesSpectre readouts = readoutsOf(spectre, sampleFrame(dc, random));
            const std::vector<double>& veff = spectre.spectre().veff;
            ASSERT_EQ(veff.size(), kSamplesPerFrame / 2 + 1);
            EXPECT_LT(*std::max_element(veff.begin(), veff.end()), kFloorV);
            EXPECT_FALSE(readouts.fondamentale.has_value());
        }
    }
}

} // namespace
} // namespace torvane
