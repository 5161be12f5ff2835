// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/frame_units.h"
#include "core/measure/fourier.h"
#include "core/scope_state.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Samples = std::vector<std::int32_t>;

constexpr double kMiddleV = 2.56;
constexpr std::size_t kBins = kSamplesPerFrame / 2 + 1;
// One bin of a full frame at 2/38 ms a sample: 19,000 Hz over 2800.
constexpr double kBinHz = static_cast<double>(kSamplesPerSecond) / kSamplesPerFrame;

constexpr FenetreSpectre kWindows[] = {FenetreSpectre::Hann, FenetreSpectre::Rectangulaire,
                                       FenetreSpectre::FlatTop, FenetreSpectre::BlackmanHarris};

std::string nameOf(FenetreSpectre window)
{
    switch (window) {
    case FenetreSpectre::Hann:
        return "Hann";
    case FenetreSpectre::Rectangulaire:
        return "rectangular";
    case FenetreSpectre::FlatTop:
        return "flat-top";
    case FenetreSpectre::BlackmanHarris:
        return "Blackman-Harris";
    }
    return "?";
}

// n samples of the voltage that `volts` gives at each sample's index, converted as the converter
// converts them.
Samples frameOf(std::size_t n, const std::function<double(double)>& volts)
{
    Samples frame(n);
    for (std::size_t i = 0; i < n; ++i) {
        frame[i] = valueOfVolts(volts(static_cast<double>(i)));
    }
    return frame;
}

// A sine of amplitudeV around the middle of the range whose frequency is `bin` bins of a frame of
// n samples.
Samples sineAtBin(double bin, double amplitudeV, double phase = 0.0,
                  std::size_t n = kSamplesPerFrame)
{
    return frameOf(n, [=](double i) {
        return kMiddleV +
               amplitudeV *
                   std::sin(2.0 * std::numbers::pi * bin * i / static_cast<double>(n) + phase);
    });
}

// Noise uniform over ±halfSteps converter steps around the middle, seeded.
Samples noiseFrame(std::uint32_t seed, int halfSteps, std::size_t n = kSamplesPerFrame)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> steps(-halfSteps, halfSteps);
    Samples frame(n);
    for (std::int32_t& sample : frame) {
        sample = valueOfVolts(kMiddleV) + steps(random);
    }
    return frame;
}

double dbv(double veff)
{
    return 20.0 * std::log10(veff);
}

SpectreVeff spectrumOf(const Samples& frame, FenetreSpectre window, bool meanRemoved = true,
                       double usPerSample = kUsPerSample)
{
    TransformeeSpectre transform;
    SpectreVeff spectrum;
    transform.calcule(frame, usPerSample, window, meanRemoved, spectrum);
    return spectrum;
}

// The rectangular window leaves the frame as it is: the bins' squares add up to the frame's mean
// square, the mean taken off or not. The frames put their power at both ends of the spectrum,
// where bin 0 and an even frame's middle bin are their own mirrors, and at an odd frame's last
// bin, which is not.
TEST(TransformeeSpectreTest, BinsHoldTheFramesPowerWithTheRectangularWindow)
{
    struct Case {
        const char* name;
        Samples frame;
    };
    const Case cases[] = {
        {"noise", noiseFrame(7, 40)},
        {"sine between two bins", sineAtBin(147.37, 2.0)},
        {"one step of flicker, all at the middle bin",
         frameOf(kSamplesPerFrame,
                 [](double i) {
                     return kMiddleV + (static_cast<int>(i) % 2 == 0 ? 0.0 : kVoltsPerStep);
                 })},
        {"a DC level", frameOf(kSamplesPerFrame, [](double) { return 1.0; })},
        {"a single edge", frameOf(kSamplesPerFrame, [](double i) { return i < 900 ? 0.6 : 4.4; })},
        {"noise over an odd number of samples", noiseFrame(8, 40, kSamplesPerFrame - 1)},
        {"a sine near the last bin of an odd frame", sineAtBin(1399.4, 2.0, 0.3, 2799)},
    };
    for (const Case& c : cases) {
        for (const bool meanRemoved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (meanRemoved ? ", mean removed" : ", mean kept"));
            const auto n = static_cast<double>(c.frame.size());
            const double mean =
                meanRemoved ? std::accumulate(c.frame.begin(), c.frame.end(), 0.0) / n : 0.0;
            double meanSquare = 0.0;
            for (const std::int32_t sample : c.frame) {
                const double volts = (sample - mean) * kVoltsPerStep;
                meanSquare += volts * volts / n;
            }
            const SpectreVeff spectrum =
                spectrumOf(c.frame, FenetreSpectre::Rectangulaire, meanRemoved);
            ASSERT_EQ(spectrum.veff.size(), c.frame.size() / 2 + 1);
            double binsSquared = 0.0;
            for (const double veff : spectrum.veff) {
                binsSquared += veff * veff;
            }
            EXPECT_NEAR(binsSquared, meanSquare, 0.01 * meanSquare);
        }
    }
}

// How closely each window's readout finds a converted sine's frequency and RMS level wherever the
// sine falls between two bins: the interpolation and the lobe's sum, with the converter's steps
// of 0.04 V on the sine. The rectangular window's slow leakage leaves part of a line's power
// outside the lobe summed.
struct WindowAccuracy {
    FenetreSpectre window;
    double bins; // of the frequency
    double db;   // of the level
};

constexpr WindowAccuracy kAccuracies[] = {
    {FenetreSpectre::Hann, 0.002, 0.05},
    {FenetreSpectre::Rectangulaire, 0.012, 0.25},
    {FenetreSpectre::FlatTop, 0.02, 0.05},
    {FenetreSpectre::BlackmanHarris, 0.002, 0.05},
};

TEST(LisSpectreTest, ASineReadsItsFrequencyAndLevelWhereverItFalls)
{
    constexpr double kAmplitudeV = 2.0;
    for (const WindowAccuracy& accuracy : kAccuracies) {
        for (const double bin : {20.0, 147.0, 1200.0}) {
            for (const double offset : {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9}) {
                for (const double phase : {0.0, 1.0, 2.5}) {
                    SCOPED_TRACE(nameOf(accuracy.window) + ", bin " + std::to_string(bin) + " + " +
                                 std::to_string(offset) + ", phase " + std::to_string(phase));
                    const LecturesSpectre readouts = lisSpectre(
                        spectrumOf(sineAtBin(bin + offset, kAmplitudeV, phase), accuracy.window),
                        accuracy.window, true);
                    ASSERT_TRUE(readouts.fondamentale.has_value());
                    EXPECT_NEAR(readouts.fondamentale->frequenceHz / kBinHz, bin + offset,
                                accuracy.bins);
                    EXPECT_NEAR(readouts.fondamentale->dbv, dbv(kAmplitudeV / std::sqrt(2.0)),
                                accuracy.db);
                }
            }
        }
    }
}

// A sine with known harmonics added, each at whole multiples of a fundamental between two bins;
// the distortion is the RMS sum of the harmonics below half the rate over the fundamental.
TEST(LisSpectreTest, HarmonicsAndDistortion)
{
    struct Harmonic {
        int rang;
        double share; // of the fundamental's amplitude
    };
    struct Case {
        const char* name;
        double fundamentalHz;
        std::vector<Harmonic> harmonics;
        std::vector<int> listed;        // the harmonics the readouts list
        std::optional<double> thdShare; // empty: none read
        double thdTolerance;            // of the share
    };
    const std::vector<Case> cases = {
        {"a second of 10 % and a third of 5 %",
         1013.7,
         {{2, 0.1}, {3, 0.05}},
         {2, 3, 4, 5},
         std::sqrt(0.1 * 0.1 + 0.05 * 0.05),
         0.003},
        {"a fifth of 3 % and a ninth of 2 %",
         487.3,
         {{5, 0.03}, {9, 0.02}},
         {2, 3, 4, 5},
         std::sqrt(0.03 * 0.03 + 0.02 * 0.02),
         0.003},
        // 2.2 kHz: its fifth, 11 kHz, lies above 9.5 kHz; the fourth is the last below.
        {"harmonics above half the rate are left out",
         2213.3,
         {{2, 0.1}, {4, 0.1}},
         {2, 3, 4},
         std::sqrt(0.1 * 0.1 + 0.1 * 0.1),
         0.003},
        // 6 kHz: its second, 12 kHz, lies above half the rate, and so do all the others.
        {"no harmonic below half the rate", 6000.0, {}, {}, std::nullopt, 0.0},
        // 40 Hz is 5.9 bins: the lobes of its harmonics would overlap.
        {"a fundamental too low for its harmonics", 40.0, {{2, 0.1}}, {}, std::nullopt, 0.0},
    };
    constexpr double kAmplitudeV = 1.5;
    for (const FenetreSpectre window : kWindows) {
        // The converter's steps, spread over the spectrum, move a harmonic of 3 % by up to
        // 0.2 dB; the rectangular window's levels stand up to 0.2 dB low between bins besides.
        const double relativeDb = window == FenetreSpectre::Rectangulaire ? 0.5 : 0.3;
        for (const Case& c : cases) {
            SCOPED_TRACE(nameOf(window) + ", " + c.name);
            const Samples frame = frameOf(kSamplesPerFrame, [&](double i) {
                const double phase =
                    2.0 * std::numbers::pi * c.fundamentalHz * i / kSamplesPerSecond;
                double volts = std::sin(phase);
                for (const Harmonic& h : c.harmonics) {
                    volts += h.share * std::sin(h.rang * phase);
                }
                return kMiddleV + kAmplitudeV * volts;
            });
            const LecturesSpectre readouts = lisSpectre(spectrumOf(frame, window), window, true);
            ASSERT_TRUE(readouts.fondamentale.has_value());
            std::vector<int> listed;
            for (const HarmoniqueSpectre& h : readouts.harmoniques) {
                listed.push_back(h.rang);
                EXPECT_NEAR(h.frequenceHz, h.rang * readouts.fondamentale->frequenceHz, 1e-9);
                const auto added =
                    std::find_if(c.harmonics.begin(), c.harmonics.end(),
                                 [&](const Harmonic& a) { return a.rang == h.rang; });
                if (added != c.harmonics.end()) {
                    EXPECT_NEAR(h.relatifDb, dbv(added->share), relativeDb)
                        << "harmonic " << h.rang;
                } else {
                    // The converter's steps distort a sine of 1.5 V by about −50 dB.
                    EXPECT_LT(h.relatifDb, -40.0) << "harmonic " << h.rang;
                }
            }
            EXPECT_EQ(listed, c.listed);
            ASSERT_EQ(readouts.dhtPct.has_value(), c.thdShare.has_value());
            ASSERT_EQ(readouts.dhtDb.has_value(), c.thdShare.has_value());
            if (c.thdShare) {
                EXPECT_NEAR(*readouts.dhtPct, *c.thdShare * 100.0, c.thdTolerance * 100.0);
                EXPECT_NEAR(*readouts.dhtDb, dbv(*readouts.dhtPct / 100.0), 1e-9);
            }
        }
    }
}

// A timed frame's interval sets the frequency axis: the same samples read at another rate are
// another frequency.
TEST(SpectreTest, FrequenciesFollowTheFramesInterval)
{
    const Samples frame = sineAtBin(147.37, 2.0);
    for (const double us : {kUsPerSample, 50.0, 55.5}) {
        SCOPED_TRACE(us);
        Spectre spectre;
        spectre.ajouteTrame(frame, us);
        const double binHz = 1e6 / (us * kSamplesPerFrame);
        EXPECT_NEAR(spectre.spectre().pasHz, binHz, 1e-12);
        const LecturesSpectre readouts = spectre.lectures();
        ASSERT_TRUE(readouts.fondamentale.has_value());
        EXPECT_NEAR(readouts.fondamentale->frequenceHz, 147.37 * binHz, 0.002 * binHz);
    }
}

// With the mean kept, a DC level is a line at 0 Hz that reads the level; with the mean removed,
// nothing is left.
TEST(SpectreTest, ADcLevelIsALineAtZeroOnlyWithItsMean)
{
    for (const FenetreSpectre window : kWindows) {
        for (const double levelV : {0.04, 2.56, 5.12}) {
            SCOPED_TRACE(nameOf(window) + ", " + std::to_string(levelV) + " V");
            const Samples frame = frameOf(kSamplesPerFrame, [=](double) { return levelV; });
            const LecturesSpectre kept =
                lisSpectre(spectrumOf(frame, window, false), window, false);
            ASSERT_TRUE(kept.fondamentale.has_value());
            EXPECT_EQ(kept.fondamentale->frequenceHz, 0.0);
            EXPECT_NEAR(kept.fondamentale->veffV, levelV, 1e-9);
            EXPECT_TRUE(kept.harmoniques.empty());
            EXPECT_FALSE(kept.dhtPct.has_value());

            const SpectreVeff removed = spectrumOf(frame, window);
            EXPECT_LT(*std::max_element(removed.veff.begin(), removed.veff.end()), 1e-3);
            EXPECT_FALSE(lisSpectre(removed, window, true).fondamentale.has_value());
        }
    }
}

// With the mean removed the strongest line is looked for above the DC region, the bins a
// constant leaks into through a window of K terms: K − 1 above bin 0. With the mean kept, the
// region is searched too. A spectrum of a weak line at bin 40, beside a strong one in the region's
// last bin or just above it.
TEST(LisSpectreTest, TheDcRegionIsLeftOutOnceTheMeanIsRemoved)
{
    struct Case {
        FenetreSpectre window;
        std::size_t regionBins; // 0 and those above it
    };
    const Case cases[] = {
        {FenetreSpectre::Hann, 2},
        {FenetreSpectre::Rectangulaire, 1},
        {FenetreSpectre::FlatTop, 5},
        {FenetreSpectre::BlackmanHarris, 4},
    };
    constexpr std::size_t kLineBin = 40;
    for (const Case& c : cases) {
        for (const std::size_t strong : {c.regionBins - 1, c.regionBins}) {
            SCOPED_TRACE(nameOf(c.window) + ", strong line at bin " + std::to_string(strong));
            SpectreVeff spectrum{.veff = std::vector<double>(kBins, 1e-6),
                                 .pasHz = kBinHz,
                                 .echantillons = kSamplesPerFrame};
            spectrum.veff[strong] = 1.0;
            spectrum.veff[kLineBin] = 0.1;
            const bool inRegion = strong < c.regionBins;
            const LecturesSpectre removed = lisSpectre(spectrum, c.window, true);
            ASSERT_TRUE(removed.fondamentale.has_value());
            EXPECT_NEAR(removed.fondamentale->frequenceHz / kBinHz,
                        inRegion ? kLineBin : static_cast<double>(strong), 0.01);
            const LecturesSpectre kept = lisSpectre(spectrum, c.window, false);
            ASSERT_TRUE(kept.fondamentale.has_value());
            EXPECT_NEAR(kept.fondamentale->frequenceHz / kBinHz, static_cast<double>(strong), 0.01);
        }
    }
}

// Averaging identical frames gives the frame's own spectrum; averaging noise narrows the spread
// of each bin about the noise's level, as 1 / √N, and keeps that level.
TEST(MoyenneSpectreTest, IdenticalFramesStayAndNoiseSettles)
{
    const SpectreVeff sine = spectrumOf(sineAtBin(147.37, 2.0), FenetreSpectre::Hann);
    for (const int frames : {4, 16}) {
        SCOPED_TRACE(frames);
        MoyenneSpectre average(frames);
        for (int i = 0; i < 2 * frames; ++i) {
            average.ajoute(sine);
            EXPECT_EQ(average.tramesTenues(), std::min(i + 1, frames));
            ASSERT_EQ(average.moyenne().veff.size(), kBins);
            for (std::size_t k = 0; k < kBins; ++k) {
                ASSERT_NEAR(average.moyenne().veff[k], sine.veff[k], 1e-12 * sine.veff[147])
                    << "bin " << k;
            }
        }
    }

    // The spread of the bins' powers about their mean, over their mean.
    const auto spread = [](const SpectreVeff& spectrum) {
        double sum = 0.0;
        double sumOfSquares = 0.0;
        for (std::size_t k = 10; k < spectrum.veff.size(); ++k) {
            const double power = spectrum.veff[k] * spectrum.veff[k];
            sum += power;
            sumOfSquares += power * power;
        }
        const auto count = static_cast<double>(spectrum.veff.size() - 10);
        const double mean = sum / count;
        return std::pair{std::sqrt(sumOfSquares / count - mean * mean) / mean, mean};
    };
    const auto [singleSpread, singlePower] =
        spread(spectrumOf(noiseFrame(1, 20), FenetreSpectre::Hann));
    for (const int frames : {4, 16}) {
        SCOPED_TRACE(frames);
        MoyenneSpectre average(frames);
        for (int i = 0; i < frames; ++i) {
            average.ajoute(spectrumOf(noiseFrame(100 + static_cast<std::uint32_t>(i), 20),
                                      FenetreSpectre::Hann));
        }
        const auto [averageSpread, averagePower] = spread(average.moyenne());
        const double expected = singleSpread / std::sqrt(frames);
        EXPECT_NEAR(averageSpread, expected, 0.25 * expected);
        EXPECT_NEAR(averagePower, singlePower, 0.1 * singlePower);
    }
}

// The average is over the last frames: once as many of another line have come, the first line is
// gone from it.
TEST(MoyenneSpectreTest, TheAverageHoldsTheLastFrames)
{
    const SpectreVeff first = spectrumOf(sineAtBin(100.0, 2.0), FenetreSpectre::Hann);
    const SpectreVeff second = spectrumOf(sineAtBin(300.0, 1.0), FenetreSpectre::Hann);
    MoyenneSpectre average(4);
    for (int i = 0; i < 4; ++i) {
        average.ajoute(first);
    }
    average.ajoute(second);
    // Three of the first and one of the second: each bin the root of the mean of the squares.
    for (std::size_t k = 0; k < kBins; ++k) {
        const double expected = std::sqrt(
            (3.0 * first.veff[k] * first.veff[k] + second.veff[k] * second.veff[k]) / 4.0);
        ASSERT_NEAR(average.moyenne().veff[k], expected, 1e-12) << "bin " << k;
    }
    for (int i = 0; i < 3; ++i) {
        average.ajoute(second);
    }
    for (std::size_t k = 0; k < kBins; ++k) {
        ASSERT_NEAR(average.moyenne().veff[k], second.veff[k], 1e-12) << "bin " << k;
    }
}

// The peak hold is, bin by bin, the highest level of the frames since the last reset; reset
// clears it and the average, and the next frame starts both again.
TEST(MoyenneSpectreTest, PeakHoldKeepsEachBinsHighestUntilReset)
{
    std::vector<SpectreVeff> frames;
    for (const double bin : {100.3, 250.0, 251.5, 900.8}) {
        frames.push_back(spectrumOf(sineAtBin(bin, 1.0 + bin / 1000.0), FenetreSpectre::Hann));
    }
    frames.push_back(spectrumOf(noiseFrame(3, 30), FenetreSpectre::Hann));
    MoyenneSpectre average(4);
    std::vector<double> highest(kBins, 0.0);
    for (const SpectreVeff& frame : frames) {
        average.ajoute(frame);
        for (std::size_t k = 0; k < kBins; ++k) {
            highest[k] = std::max(highest[k], frame.veff[k]);
        }
        EXPECT_EQ(average.crete().veff, highest);
    }

    average.reset();
    EXPECT_EQ(average.tramesTenues(), 0);
    EXPECT_TRUE(average.crete().veff.empty());
    EXPECT_TRUE(average.moyenne().veff.empty());
    average.ajoute(frames[1]);
    EXPECT_EQ(average.crete().veff, frames[1].veff);
    EXPECT_EQ(average.moyenne().veff.size(), kBins);
    EXPECT_NEAR(average.moyenne().veff[250], frames[1].veff[250], 1e-12);
}

// Frames of another length have other bins: they start the average and the peak hold afresh.
TEST(MoyenneSpectreTest, AnotherLengthStartsAfresh)
{
    MoyenneSpectre average(4);
    average.ajoute(spectrumOf(sineAtBin(300.0, 2.0), FenetreSpectre::Hann));
    average.ajoute(spectrumOf(sineAtBin(300.0, 2.0), FenetreSpectre::Hann));
    const SpectreVeff shorter = spectrumOf(sineAtBin(50.0, 1.0, 0.0, 1000), FenetreSpectre::Hann);
    average.ajoute(shorter);
    EXPECT_EQ(average.tramesTenues(), 1);
    EXPECT_EQ(average.crete().veff, shorter.veff);
    EXPECT_EQ(average.moyenne().veff.size(), shorter.veff.size());
}

// Changing a setting clears what was averaged and held through the old one; setting the same
// again clears nothing.
TEST(SpectreTest, ANewSettingStartsTheAverageAgain)
{
    const Samples frame = sineAtBin(147.37, 2.0);
    struct Case {
        const char* name;
        Spectre::Reglages reglages;
        bool clears;
    };
    const Case cases[] = {
        {"the same", {}, false},
        {"another window", {.fenetre = FenetreSpectre::FlatTop}, true},
        {"the mean kept", {.retireMoyenne = false}, true},
        {"averaging of 4", {.moyennes = 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spectre spectre;
        spectre.ajouteTrame(frame, kUsPerSample);
        spectre.regle(c.reglages);
        EXPECT_EQ(spectre.tramesTenues(), c.clears ? 0 : 1);
        EXPECT_EQ(spectre.crete().veff.empty(), c.clears);
        spectre.ajouteTrame(frame, kUsPerSample);
        EXPECT_EQ(spectre.spectre().veff,
                  spectrumOf(frame, c.reglages.fenetre, c.reglages.retireMoyenne).veff);
    }
}

// The memorised trace's spectrum goes through the same plan and settings and leaves the live
// average and peak hold as they were, whatever its length; live frames of the same length
// before and after it, through the same plans, give what a fresh transform gives.
TEST(SpectreTest, TheMemorisedSpectrumLeavesTheLiveOneAlone)
{
    Spectre spectre;
    spectre.regle({.fenetre = FenetreSpectre::BlackmanHarris, .moyennes = 4});
    const Samples live[] = {sineAtBin(147.37, 2.0), sineAtBin(147.37, 1.5, 1.0), noiseFrame(5, 30)};
    for (const Samples& frame : live) {
        spectre.ajouteTrame(frame, kUsPerSample);
    }
    const SpectreVeff average = spectre.spectre();
    const SpectreVeff peak = spectre.crete();

    // More lengths than the plans kept, so that some plans are made again.
    for (const std::size_t n : {std::size_t{kSamplesPerFrame}, std::size_t{1000}, std::size_t{1601},
                                std::size_t{999}, std::size_t{17}, std::size_t{kSamplesPerFrame}}) {
        SCOPED_TRACE(n);
        const Samples memorised = sineAtBin(40.2, 1.0, 0.5, n);
        const SpectreVeff& spectrum = spectre.memoire(memorised, 50.0);
        EXPECT_EQ(spectrum.veff,
                  spectrumOf(memorised, FenetreSpectre::BlackmanHarris, true, 50.0).veff);
        EXPECT_NEAR(spectrum.pasHz, 1e6 / (50.0 * static_cast<double>(n)), 1e-9);
        EXPECT_EQ(spectre.tramesTenues(), 3);
        EXPECT_EQ(spectre.spectre().veff, average.veff);
        EXPECT_EQ(spectre.crete().veff, peak.veff);
    }

    Spectre fresh;
    fresh.regle(spectre.reglages());
    for (const Samples& frame : live) {
        fresh.ajouteTrame(frame, kUsPerSample);
    }
    spectre.ajouteTrame(live[0], kUsPerSample);
    fresh.ajouteTrame(live[0], kUsPerSample);
    EXPECT_EQ(spectre.spectre().veff, fresh.spectre().veff);
    EXPECT_EQ(spectre.crete().veff, fresh.crete().veff);
}

TEST(TransformeeSpectreTest, NoSamplesGiveAnEmptySpectrum)
{
    TransformeeSpectre transform;
    SpectreVeff spectrum = spectrumOf(sineAtBin(10.0, 1.0), FenetreSpectre::Hann);
    transform.calcule({}, kUsPerSample, FenetreSpectre::Hann, true, spectrum);
    EXPECT_TRUE(spectrum.veff.empty());
    EXPECT_EQ(spectrum.echantillons, 0U);
    const LecturesSpectre readouts = lisSpectre(spectrum, FenetreSpectre::Hann, true);
    EXPECT_FALSE(readouts.fondamentale.has_value());
    EXPECT_TRUE(readouts.harmoniques.empty());
}

} // namespace
} // namespace torvane
