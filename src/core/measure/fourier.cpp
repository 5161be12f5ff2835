// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/fourier.h"

#include "core/frame_units.h"
#include "core/time_units.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fftw3.h>
#include <new>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace torvane {

namespace {

// Each window is w(n) = a0 − a1 cos(2πn/N) + a2 cos(4πn/N) − … over the N samples of the frame.
constexpr std::array<double, 1> kRectangulaire{1.0};
constexpr std::array<double, 2> kHann{0.5, 0.5};
// Harris, "On the use of windows for harmonic analysis with the discrete Fourier transform"
// (1978): the 4-term window of −92 dB sidelobes.
constexpr std::array<double, 4> kBlackmanHarris{0.35875, 0.48829, 0.14128, 0.01168};
// The flat-top of ISO 18431-2 and MATLAB's flattopwin: a flat main lobe for levels, sidelobes
// below −90 dB.
constexpr std::array<double, 5> kFlatTop{0.21557895, 0.41663158, 0.277263158, 0.083578947,
                                         0.006947368};

constexpr std::size_t kFenetres = 4;

std::size_t indexOf(FenetreSpectre fenetre)
{
    return static_cast<std::size_t>(fenetre);
}

std::span<const double> coefficients(FenetreSpectre fenetre)
{
    switch (fenetre) {
    case FenetreSpectre::Hann:
        return kHann;
    case FenetreSpectre::Rectangulaire:
        return kRectangulaire;
    case FenetreSpectre::FlatTop:
        return kFlatTop;
    case FenetreSpectre::BlackmanHarris:
        return kBlackmanHarris;
    }
    return kHann;
}

// The rectangular window's sidelobes fall as 1 / distance: its lobe is summed wider than its one
// bin, as far as the others' (halfway between two bins a sine keeps 86 % of its power within 1,
// 95 % within 4).
constexpr std::size_t kLobeRectangulaire = 4;

// The bins either side of a line's strongest bin that its level gathers: the main lobe of a
// window of K terms reaches K bins either side of the line.
std::size_t lobe(FenetreSpectre fenetre)
{
    if (fenetre == FenetreSpectre::Rectangulaire) {
        return kLobeRectangulaire;
    }
    return coefficients(fenetre).size();
}

// The window's noise bandwidth in bins: N Σw² / (Σw)², the power a line spreads over the bins
// against the square of its peak. For a sum of cosines over whole periods Σw = N a0 and
// Σw² = N (a0² + Σ am² / 2).
double largeurBruit(FenetreSpectre fenetre)
{
    const std::span<const double> a = coefficients(fenetre);
    double carres = a[0] * a[0];
    for (std::size_t m = 1; m < a.size(); ++m) {
        carres += a[m] * a[m] / 2.0;
    }
    return carres / (a[0] * a[0]);
}

// The window's spectrum near its centre, ν bins from a line, as a function whose ratio at two
// points is the ratio of the window's spectrum there, for non-integer ν: the window's transform
// is N sin(πν) e^(−iπν) / π × Σ bm (−1)^m / (ν − m), over m = −(K − 1)..K − 1 with b0 = a0 and
// b±m = am / 2, for N large against K (at 2800 samples the exact transform differs by less than
// 10^−6). The factor before the sum is shared by two points a whole number of bins apart, whose
// ratio therefore needs no sine.
double formeSansSinus(std::span<const double> a, double nu)
{
    double somme = a[0] / nu;
    double signe = 1.0;
    for (std::size_t m = 1; m < a.size(); ++m) {
        signe = -signe;
        const auto mBins = static_cast<double>(m);
        somme += signe * a[m] / 2.0 * (1.0 / (nu - mBins) + 1.0 / (nu + mBins));
    }
    return somme;
}

// The level of the bin next to a line's strongest bin, on the side of the line, over that of the
// strongest bin, when the line stands `decalage` (0 to 1/2) bins from the strongest bin.
double rapportVoisin(std::span<const double> a, double decalage)
{
    return std::abs(formeSansSinus(a, 1.0 - decalage) / formeSansSinus(a, decalage));
}

// The offset, 0 to 1/2 bin, at which the window's spectrum gives the measured ratio of the
// stronger neighbour to the strongest bin. The ratio grows with the offset for each window here,
// to 1 at half a bin (the flat-top's main lobe bulges, but not the ratio), so halving the
// interval finds it, to 2^−40 bin after 40 halvings. A ratio the window cannot give (noise beside
// a weak line) lands on the nearer end.
constexpr int kBisections = 40;

double decalageInterpole(std::span<const double> a, double rapport)
{
    double bas = 0.0;
    double haut = 0.5;
    for (int i = 0; i < kBisections; ++i) {
        const double milieu = (bas + haut) / 2.0;
        if (rapportVoisin(a, milieu) < rapport) {
            bas = milieu;
        } else {
            haut = milieu;
        }
    }
    return (bas + haut) / 2.0;
}

// A harmonic's strongest bin is looked for this far either side of rang × the fundamental.
constexpr std::size_t kRechercheHarmonique = 2;

// Bin 0, and the middle bin of an even frame of n samples, are their own mirrors.
bool sonMiroir(std::size_t k, std::size_t n)
{
    return k == 0 || 2 * k == n;
}

// The bins of a spectrum that the readouts look at: from premier up.
struct Bins {
    std::span<const double> veff;
    std::size_t echantillons;
    std::size_t premier;
    std::span<const double> fenetre; // its coefficients
    double largeurBruit;
    std::size_t lobe;

    // A bin's height as the line of positive frequency alone gives it: every bin but the mirrors
    // of themselves holds a line's two halves, √2 times its one. Lines are compared, and
    // interpolated, on these heights, so that a DC line outranks the next bins of its lobe, which
    // hold its halves of negative frequency too.
    double hauteur(std::size_t k) const
    {
        return sonMiroir(k, echantillons) ? std::numbers::sqrt2 * veff[k] : veff[k];
    }

    // The strongest bin from `debut` to `fin`, both within the spectrum.
    std::size_t plusFort(std::size_t debut, std::size_t fin) const
    {
        std::size_t plusHaut = debut;
        for (std::size_t k = debut + 1; k <= fin; ++k) {
            if (hauteur(k) > hauteur(plusHaut)) {
                plusHaut = k;
            }
        }
        return plusHaut;
    }

    // Where the line whose strongest bin is k stands, in bins, from the ratio of its stronger
    // neighbour to it. The ends have one neighbour; there, the bin itself.
    double interpole(std::size_t k) const
    {
        if (k == 0 || k + 1 >= veff.size() || !(veff[k] > 0.0)) {
            return static_cast<double>(k);
        }
        const bool aDroite = hauteur(k + 1) >= hauteur(k - 1);
        const double voisin = aDroite ? hauteur(k + 1) : hauteur(k - 1);
        const double decalage = decalageInterpole(fenetre, voisin / hauteur(k));
        return static_cast<double>(k) + (aDroite ? decalage : -decalage);
    }

    // The RMS level of the line whose strongest bin is `centre`: its lobe's power over the
    // window's noise bandwidth. The bins' squares hold both halves of the line, as its power.
    double niveau(std::size_t centre) const
    {
        const std::size_t debut = std::max(premier, centre > lobe ? centre - lobe : 0);
        const std::size_t fin = std::min(veff.size() - 1, centre + lobe);
        double puissance = 0.0;
        for (std::size_t k = debut; k <= fin; ++k) {
            puissance += veff[k] * veff[k];
        }
        return std::sqrt(puissance / largeurBruit);
    }
};

} // namespace

LecturesSpectre lisSpectre(const SpectreVeff& spectre, FenetreSpectre fenetre, bool moyenneRetiree)
{
    LecturesSpectre lectures;
    const std::span<const double> a = coefficients(fenetre);
    const Bins bins{.veff = spectre.veff,
                    .echantillons = spectre.echantillons,
                    .premier = moyenneRetiree ? a.size() : 0,
                    .fenetre = a,
                    .largeurBruit = largeurBruit(fenetre),
                    .lobe = lobe(fenetre)};
    if (bins.premier >= spectre.veff.size()) {
        return lectures;
    }
    const std::size_t pic = bins.plusFort(bins.premier, spectre.veff.size() - 1);
    if (!(spectre.veff[pic] > 0.0)) {
        return lectures;
    }
    const double fondamentaleBins = bins.interpole(pic);
    const double niveau = bins.niveau(pic);
    lectures.fondamentale = RaieSpectre{
        .frequenceHz = fondamentaleBins * spectre.pasHz, .veffV = niveau, .dbv = decibels(niveau)};

    const auto ecartMinimal = static_cast<double>(2 * (bins.lobe + kRechercheHarmonique) + 1);
    if (fondamentaleBins < ecartMinimal) {
        return lectures;
    }
    const double nyquistBins = static_cast<double>(spectre.echantillons) / 2.0;
    double puissanceHarmoniques = 0.0;
    bool harmoniqueLu = false;
    for (int rang = 2; rang <= kDernierHarmoniqueDht; ++rang) {
        const double centre = rang * fondamentaleBins;
        if (centre >= nyquistBins) {
            break;
        }
        // centre stands at least 2 × ecartMinimal bins up: the search stays above 0.
        const auto attendu = static_cast<std::size_t>(std::lround(centre));
        const std::size_t debut = std::max(bins.premier, attendu - kRechercheHarmonique);
        const std::size_t fin = std::min(spectre.veff.size() - 1, attendu + kRechercheHarmonique);
        const double niveauHarmonique = bins.niveau(bins.plusFort(debut, fin));
        puissanceHarmoniques += niveauHarmonique * niveauHarmonique;
        harmoniqueLu = true;
        if (rang <= kDernierHarmoniqueListe) {
            lectures.harmoniques.push_back(
                {.rang = rang,
                 .frequenceHz = rang * lectures.fondamentale->frequenceHz,
                 .veffV = niveauHarmonique,
                 .relatifDb = decibels(niveauHarmonique / niveau)});
        }
    }
    if (harmoniqueLu) {
        const double rapport = std::sqrt(puissanceHarmoniques) / niveau;
        lectures.dhtPct = rapport * kPercent;
        lectures.dhtDb = decibels(rapport);
    }
    return lectures;
}

// One length's plan: FFTW's buffers, aligned as its vector instructions want them, the plan
// bound to them, and each window's values and sum once asked for.
struct TransformeeSpectre::Plan {
    struct LibereFftw {
        void operator()(void* memoire) const { fftw_free(memoire); }
    };
    struct DetruitPlan {
        void operator()(fftw_plan detruit) const { fftw_destroy_plan(detruit); }
    };

    explicit Plan(std::size_t n)
        : echantillons(n)
        , entree(fftw_alloc_real(n))
        , sortie(fftw_alloc_complex(n / 2 + 1))
    {
        if (!entree || !sortie) {
            throw std::bad_alloc();
        }
        // FFTW_ESTIMATE picks the plan by FFTW's heuristics at once. FFTW_MEASURE would time
        // candidate plans first: for 2800 points, 290 ms at the first frame on the development
        // machine against 1.4 ms, for a transform of 2.2 µs against 2.4. And it may pick another
        // plan on another run, whose roundings differ: the spectra would not repeat from one run
        // to the next.
        plan.reset(
            fftw_plan_dft_r2c_1d(static_cast<int>(n), entree.get(), sortie.get(), FFTW_ESTIMATE));
        if (!plan) {
            throw std::runtime_error("FFTW made no plan for the spectrum");
        }
    }

    // The window's values over this length, made at their first use.
    const std::vector<double>& valeurs(FenetreSpectre fenetre)
    {
        std::vector<double>& w = fenetres[indexOf(fenetre)];
        if (w.empty() && echantillons > 0) {
            const std::span<const double> a = coefficients(fenetre);
            w.resize(echantillons);
            for (std::size_t n = 0; n < echantillons; ++n) {
                double valeur = 0.0;
                double signe = 1.0;
                for (std::size_t m = 0; m < a.size(); ++m) {
                    valeur += signe * a[m] *
                              std::cos(2.0 * std::numbers::pi * static_cast<double>(m * n) /
                                       static_cast<double>(echantillons));
                    signe = -signe;
                }
                w[n] = valeur;
            }
            sommes[indexOf(fenetre)] = std::accumulate(w.begin(), w.end(), 0.0);
        }
        return w;
    }

    std::size_t echantillons;
    std::unique_ptr<double, LibereFftw> entree;
    std::unique_ptr<fftw_complex, LibereFftw> sortie;
    std::unique_ptr<fftw_plan_s, DetruitPlan> plan;
    std::array<std::vector<double>, kFenetres> fenetres;
    std::array<double, kFenetres> sommes{};
};

TransformeeSpectre::TransformeeSpectre() = default;
TransformeeSpectre::~TransformeeSpectre() = default;

TransformeeSpectre::Plan& TransformeeSpectre::planPour(std::size_t echantillons)
{
    const auto trouve = std::find_if(plans_.begin(), plans_.end(), [&](const auto& plan) {
        return plan->echantillons == echantillons;
    });
    if (trouve != plans_.end()) {
        return **trouve;
    }
    if (plans_.size() == kPlansGardes) {
        plans_.erase(plans_.begin());
    }
    plans_.push_back(std::make_unique<Plan>(echantillons));
    return *plans_.back();
}

void TransformeeSpectre::calcule(std::span<const std::int32_t> samples, double usPerSample,
                                 FenetreSpectre fenetre, bool retireMoyenne, SpectreVeff& spectre)
{
    const std::size_t n = samples.size();
    spectre.echantillons = n;
    if (n == 0) {
        spectre.veff.clear();
        spectre.pasHz = 0.0;
        return;
    }
    spectre.pasHz =
        static_cast<double>(kUsPerMs * kMsPerS) / (usPerSample * static_cast<double>(n));
    Plan& plan = planPour(n);
    const std::vector<double>& w = plan.valeurs(fenetre);

    double moyenne = 0.0;
    if (retireMoyenne) {
        moyenne =
            static_cast<double>(std::accumulate(samples.begin(), samples.end(), std::int64_t{0})) /
            static_cast<double>(n);
    }
    double* entree = plan.entree.get();
    for (std::size_t i = 0; i < n; ++i) {
        entree[i] = (samples[i] - moyenne) * kVoltsPerStep * w[i];
    }
    fftw_execute(plan.plan.get());

    // A sine of amplitude A gives A Σw / 2 at its bin, and as much at its mirror: √2 / Σw makes
    // that its RMS level, A / √2. Bin 0 and the middle bin of an even frame are their own
    // mirrors.
    const std::size_t bins = n / 2 + 1;
    const double echelle = 1.0 / plan.sommes[indexOf(fenetre)];
    const double echelleDouble = std::numbers::sqrt2 * echelle;
    spectre.veff.resize(bins);
    const fftw_complex* sortie = plan.sortie.get();
    for (std::size_t k = 0; k < bins; ++k) {
        const double module = std::sqrt(sortie[k][0] * sortie[k][0] + sortie[k][1] * sortie[k][1]);
        spectre.veff[k] = module * (sonMiroir(k, n) ? echelle : echelleDouble);
    }
}

MoyenneSpectre::MoyenneSpectre(int trames)
    : trames_(1)
{
    choisitTrames(trames);
}

void MoyenneSpectre::choisitTrames(int trames)
{
    if (trames < 1) {
        throw std::invalid_argument("a spectrum is averaged over one frame or more");
    }
    trames_ = trames;
    reset();
}

void MoyenneSpectre::reset()
{
    puissances_.clear();
    prochaine_ = 0;
    tenues_ = 0;
    moyenne_ = {};
    crete_ = {};
}

void MoyenneSpectre::ajoute(const SpectreVeff& spectre)
{
    const std::size_t bins = spectre.veff.size();
    if (tenues_ > 0 && bins != moyenne_.veff.size()) {
        reset();
    }
    if (tenues_ == 0) {
        puissances_.assign(bins * static_cast<std::size_t>(trames_), 0.0);
        crete_ = spectre;
    } else {
        for (std::size_t k = 0; k < bins; ++k) {
            crete_.veff[k] = std::max(crete_.veff[k], spectre.veff[k]);
        }
        crete_.pasHz = spectre.pasHz;
        crete_.echantillons = spectre.echantillons;
    }

    const auto rang = puissances_.begin() + static_cast<std::ptrdiff_t>(prochaine_ * bins);
    std::transform(spectre.veff.begin(), spectre.veff.end(), rang,
                   [](double veff) { return veff * veff; });
    prochaine_ = (prochaine_ + 1) % static_cast<std::size_t>(trames_);
    tenues_ = std::min(tenues_ + 1, trames_);

    // Summed afresh from the rows held at every frame, rather than by adding the newest and
    // taking off the oldest, whose roundings would pile up over a long run.
    // The rows fill from the first, so that the frames held are always the first tenues_.
    moyenne_.veff.assign(bins, 0.0);
    const auto tenues = static_cast<std::size_t>(tenues_);
    for (std::size_t r = 0; r < tenues; ++r) {
        const double* puissances = puissances_.data() + r * bins;
        for (std::size_t k = 0; k < bins; ++k) {
            moyenne_.veff[k] += puissances[k];
        }
    }
    for (double& veff : moyenne_.veff) {
        veff = std::sqrt(veff / static_cast<double>(tenues));
    }
    moyenne_.pasHz = spectre.pasHz;
    moyenne_.echantillons = spectre.echantillons;
}

void Spectre::regle(const Reglages& reglages)
{
    if (reglages == reglages_) {
        return;
    }
    moyenne_.choisitTrames(reglages.moyennes);
    reglages_ = reglages;
}

void Spectre::ajouteTrame(std::span<const std::int32_t> samples, double usPerSample)
{
    transformee_.calcule(samples, usPerSample, reglages_.fenetre, reglages_.retireMoyenne, trame_);
    moyenne_.ajoute(trame_);
}

LecturesSpectre Spectre::lectures() const
{
    return lisSpectre(spectre(), reglages_.fenetre, reglages_.retireMoyenne);
}

const SpectreVeff& Spectre::memoire(std::span<const std::int32_t> samples, double usPerSample)
{
    transformee_.calcule(samples, usPerSample, reglages_.fenetre, reglages_.retireMoyenne,
                         memoire_);
    return memoire_;
}

} // namespace torvane
