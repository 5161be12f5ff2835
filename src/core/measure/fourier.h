// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace torvane {

// The spectrum ("Spectre") of a frame: its magnitude from 0 to half the sampling rate, read in
// volts RMS, with the strongest line, its harmonics and their distortion. The transform is
// FFTW's; its planner is not thread-safe, and every object here is used from the one thread
// that runs the display loop.

// The window the frame is weighed with before the transform. Each is a sum of cosines over one
// period of the frame (the periodic form, made for spectra), and each spectrum is divided by the
// window's sum, its coherent gain: a sine centred on a bin reads its RMS level whatever the
// window.
//   Hann            the default: narrow, its sidelobes fall away fast (−31 dB, then 18 dB an
//                   octave); a sine halfway between two bins stands 1.42 dB low on the trace
//   Rectangulaire   no window: the narrowest line, but a sine between two bins leaks across the
//                   whole spectrum (sidelobes of −13 dB) and stands up to 3.9 dB low; for
//                   transients and whole periods
//   FlatTop         every bin of a line stands at its level, to 0.02 dB, wherever the line falls
//                   between bins; the widest line (5 bins either side), sidelobes of −93 dB
//   BlackmanHarris  the four terms of Harris (1978): sidelobes of −92 dB, for small lines
//                   beside a large one; 0.83 dB low halfway between bins
enum class FenetreSpectre { Hann, Rectangulaire, FlatTop, BlackmanHarris };

// The frames the averaging offers to average: 1 is no averaging, the default.
inline constexpr std::array<int, 3> kMoyennesSpectre{1, 4, 16};

// The harmonics the readouts list, from the second; the distortion sums them up to the tenth.
inline constexpr int kDernierHarmoniqueListe = 5;
inline constexpr int kDernierHarmoniqueDht = 10;

// The magnitude spectrum of a frame of `echantillons` samples: bins 0 to echantillons / 2, bin k
// at k × pasHz, each holding the RMS level in volts of a sine at its frequency (0 dBV is 1 V RMS).
// Bin 0 holds the mean as it is (a DC level's RMS is itself), and so does bin echantillons / 2 of
// an even frame; every other bin holds both halves of its line, the one of positive frequency and
// its mirror. Rectangular window: the sum of every bin's square is the frame's mean square
// (Parseval's theorem).
struct SpectreVeff {
    std::vector<double> veff;
    double pasHz = 0.0;
    std::size_t echantillons = 0;
};

// One line of the spectrum: its frequency, and its RMS level in volts and in dBV.
struct RaieSpectre {
    double frequenceHz = 0.0;
    double veffV = 0.0;
    double dbv = 0.0;
};

struct HarmoniqueSpectre {
    int rang = 0;             // 2 for the second harmonic, at twice the fundamental
    double frequenceHz = 0.0; // rang × the fundamental's frequency
    double veffV = 0.0;
    double relatifDb = 0.0; // against the fundamental
};

// What the spectrum's readouts show.
struct LecturesSpectre {
    // The strongest line: empty where the spectrum is empty or zero throughout.
    std::optional<RaieSpectre> fondamentale;
    // The harmonics 2..kDernierHarmoniqueListe of the fundamental that lie below half the
    // sampling rate, in order; none where the fundamental stands too low for its harmonics to be
    // told apart (see lisSpectre).
    std::vector<HarmoniqueSpectre> harmoniques;
    // The total harmonic distortion, over the harmonics 2..kDernierHarmoniqueDht below half the
    // sampling rate: the RMS sum of their levels over the fundamental's, in per cent and in dB.
    // Empty where no harmonic lies below half the rate or none can be told apart.
    std::optional<double> dhtPct;
    std::optional<double> dhtDb;
};

// The readouts of a spectrum computed through `fenetre`, its mean removed or not.
//
// The fundamental is the strongest bin, leaving out when the mean is removed the DC region: bin 0
// and the bins a constant leaks into through the window, K − 1 above it for a window of K cosine
// terms (none for the rectangular window, 1 for Hann, 3 for Blackman-Harris, 4 for the flat-top).
// With the mean kept, a frame's DC level is a line like the others, at 0 Hz. Bins are compared as
// the positive frequencies alone give them (bin 0 holds no mirror), so that a DC line outranks
// the next bins of its own lobe.
//
// Its frequency is interpolated between the strongest bin and its stronger neighbour from the
// ratio of their levels, which the window's own spectrum ties to the line's offset from the bin:
// exact for a pure sine whatever the window, where a quadratic on log levels fits one shape only
// (it errs by up to 0.14 bin through the flat-top window and 0.18 through the rectangular). On a
// sine of 2 V converted in steps of 0.04 V: within 0.001 bin through Hann and Blackman-Harris,
// 0.006 through the rectangular window and 0.009 through the flat-top, whose ratio changes least
// with the offset (0.966 to 1 over half a bin), so that the steps move its reading most. The
// mirror line of negative frequency, which the ratio leaves out, moves a line within a few bins
// of 0 Hz or of half the rate.
//
// The level of a line, the fundamental and each harmonic alike, is the RMS sum of the bins of its
// main lobe around its strongest bin, over the window's noise bandwidth: the power the window
// spread over the lobe, gathered back, whether the line falls on a bin or between two. A window of
// K terms has its main lobe within K bins either side of the line; the rectangular window's
// leakage falls slowly, and its lobe is summed over 4 bins either side, which hold 95 % of a
// line's power halfway between two bins. A sine thus reads its level within 0.02 dB through Hann,
// Blackman-Harris and the flat-top wherever it falls, and up to 0.2 dB low through the
// rectangular window. Each harmonic's strongest bin is looked for within 2 bins of rang × the
// fundamental; harmonics are read only where the fundamental stands far enough from 0 Hz for
// their searches and lobes never to overlap, 2 × (lobe + 2) + 1 bins: 9 through Hann (61 Hz at
// 2/38 ms a sample), 13 through the rectangular window and Blackman-Harris, 15 through the
// flat-top.
LecturesSpectre lisSpectre(const SpectreVeff& spectre, FenetreSpectre fenetre, bool moyenneRetiree);

// The transform of frames into their magnitude spectra. It keeps one FFTW plan for each length of
// frame it has been given (the last kPlansGardes lengths), with its buffers aligned for FFTW's
// vector instructions and each window's values, made at first use and reused for every frame of
// that length.
class TransformeeSpectre {
public:
    static constexpr std::size_t kPlansGardes = 4;

    TransformeeSpectre();
    ~TransformeeSpectre();
    TransformeeSpectre(const TransformeeSpectre&) = delete;
    TransformeeSpectre& operator=(const TransformeeSpectre&) = delete;

    // The spectrum of samples (converter values, 0.04 V a step) usPerSample (> 0) microseconds
    // apart, weighed by `fenetre`, with their mean taken off first when retireMoyenne is set, into
    // `spectre`, whose vector is reused. Any number of samples; none gives an empty spectrum.
    void calcule(std::span<const std::int32_t> samples, double usPerSample, FenetreSpectre fenetre,
                 bool retireMoyenne, SpectreVeff& spectre);

private:
    struct Plan;
    Plan& planPour(std::size_t echantillons);

    std::vector<std::unique_ptr<Plan>> plans_; // the oldest made first
};

// The average of the spectra of the last frames, and their peak hold.
class MoyenneSpectre {
public:
    // trames: how many of the last frames are averaged, 1 (none) or more. Throws
    // std::invalid_argument below 1.
    explicit MoyenneSpectre(int trames = kMoyennesSpectre.front());

    // Another number of frames; what was held is cleared, as by reset().
    void choisitTrames(int trames);
    int trames() const { return trames_; }

    // A frame's spectrum into the average and the peak hold. A spectrum of another number of bins
    // than those held clears them first: its bins are not theirs.
    void ajoute(const SpectreVeff& spectre);

    // The power average, bin by bin, of the last trames() frames added since the last reset, or
    // of all of them while fewer: each bin the root of the mean of its squares, so that noise
    // averages to its RMS level and a steady line keeps its own. The latest frame's step and
    // length.
    const SpectreVeff& moyenne() const { return moyenne_; }
    // The highest level each bin has had in a frame since the last reset.
    const SpectreVeff& crete() const { return crete_; }
    // The frames the average holds now: 0 after a reset, then up to trames().
    int tramesTenues() const { return tenues_; }

    // Clears the average and the peak hold: both empty until the next frame.
    void reset();

private:
    int trames_;
    std::vector<double> puissances_; // the last frames' squares, trames_ rows of the bins
    std::size_t prochaine_ = 0;      // the row the next frame goes into
    int tenues_ = 0;
    SpectreVeff moyenne_;
    SpectreVeff crete_;
};

// The spectrum a spectrum window shows: its settings, the live frames averaged and held through
// one transform, their readouts, and the memorised trace's spectrum through the same transform.
class Spectre {
public:
    struct Reglages {
        FenetreSpectre fenetre = FenetreSpectre::Hann;
        bool retireMoyenne = true;
        int moyennes = kMoyennesSpectre.front(); // 1 or more; see MoyenneSpectre
        friend bool operator==(const Reglages&, const Reglages&) = default;
    };

    Spectre() = default;

    // New settings; a change of any clears the average and the peak hold, whose frames were
    // taken through the old ones.
    void regle(const Reglages& reglages);
    const Reglages& reglages() const { return reglages_; }

    // A live frame, samples usPerSample microseconds apart (2/38 ms, or the frame's timed interval
    // where it was timed): its spectrum into the average and the peak hold.
    void ajouteTrame(std::span<const std::int32_t> samples, double usPerSample);
    // What is shown: the average of the last frames, the frame itself without averaging.
    const SpectreVeff& spectre() const { return moyenne_.moyenne(); }
    const SpectreVeff& crete() const { return moyenne_.crete(); }
    int tramesTenues() const { return moyenne_.tramesTenues(); }
    // The readouts of what is shown.
    LecturesSpectre lectures() const;

    // The spectrum of the memorised trace's samples, through the same settings and plan, held
    // until the next call; the average and the peak hold are left as they are.
    const SpectreVeff& memoire(std::span<const std::int32_t> samples, double usPerSample);

    // Clears the average and the peak hold.
    void reset() { moyenne_.reset(); }

private:
    Reglages reglages_;
    TransformeeSpectre transformee_;
    MoyenneSpectre moyenne_;
    SpectreVeff trame_;   // the latest live frame's spectrum, on its way into the average
    SpectreVeff memoire_; // the memorised trace's
};

} // namespace torvane
