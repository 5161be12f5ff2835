// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/roll_time_base.h"
#include "core/scope_state.h"
#include "core/time_units.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::int32_t kNewestX = kScreenPx - 1;

// The column that time t falls in, as the roll defines its columns: the k with k × span / 38 <=
// t − t0 < (k + 1) × span / 38, span being a division's time.
std::int64_t columnOf(const Defilement& roll, std::int64_t tNs)
{
    return (tNs - roll.t0Ns()) * kDivisionPx / (std::int64_t{roll.msDiv()} * kNsPerMs);
}

// The figures a column holding these samples, in this order, must give.
ColonneDefilement figuresOf(const std::vector<std::int32_t>& values)
{
    ColonneDefilement figures;
    if (values.empty()) {
        return figures;
    }
    figures.nombre = static_cast<std::int32_t>(values.size());
    figures.plusBas = *std::min_element(values.begin(), values.end());
    figures.plusHaut = *std::max_element(values.begin(), values.end());
    figures.premier = values.front();
    figures.dernier = values.back();
    for (const std::int32_t value : values) {
        figures.somme += value;
    }
    return figures;
}

::testing::AssertionResult same(const ColonneDefilement& got, const ColonneDefilement& expected)
{
    const auto text = [](const ColonneDefilement& c) {
        return "{nombre " + std::to_string(c.nombre) + ", plusBas " + std::to_string(c.plusBas) +
               ", plusHaut " + std::to_string(c.plusHaut) + ", premier " +
               std::to_string(c.premier) + ", dernier " + std::to_string(c.dernier) + ", somme " +
               std::to_string(c.somme) + "}";
    };
    // An empty column's other figures mean nothing.
    const bool equal =
        got.vide() == expected.vide() &&
        (got.vide() || (got.nombre == expected.nombre && got.plusBas == expected.plusBas &&
                        got.plusHaut == expected.plusHaut && got.premier == expected.premier &&
                        got.dernier == expected.dernier && got.somme == expected.somme));
    if (equal) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "shows " << text(got) << ", should show " << text(expected);
}

// A roll together with every sample fed to it, to set what it shows against.
struct Fed {
    Defilement roll;
    std::vector<EchantillonDate> samples;

    Fed(std::int64_t t0Ns, std::int32_t msDiv) { roll.demarre(t0Ns, msDiv); }

    void ajoute(std::int64_t tNs, std::int32_t valeur)
    {
        roll.ajoute(tNs, valeur);
        samples.push_back({tNs, valeur});
    }

    // The time `share` (0 to 1) of the way through column k.
    std::int64_t inColumn(std::int64_t k, double share) const
    {
        const std::int64_t start = roll.debutColonneNs(k);
        const std::int64_t length = roll.debutColonneNs(k + 1) - start;
        return start + static_cast<std::int64_t>(share * static_cast<double>(length - 1));
    }

    // The samples the screen shows: those of the newest kScreenPx columns, oldest first.
    std::vector<EchantillonDate> shown() const
    {
        std::vector<EchantillonDate> kept;
        for (const EchantillonDate& s : samples) {
            if (columnOf(roll, s.tNs) > roll.colonneRecente() - kScreenPx) {
                kept.push_back(s);
            }
        }
        return kept;
    }

    // Every screen column against the samples fed in the roll's column that it stands for.
    void expectScreen() const
    {
        std::map<std::int64_t, std::vector<std::int32_t>> byColumn;
        for (const EchantillonDate& s : samples) {
            byColumn[columnOf(roll, s.tNs)].push_back(s.valeur);
        }
        for (std::int32_t x = 0; x < kScreenPx; ++x) {
            const std::int64_t k = roll.colonneRecente() - kNewestX + x;
            const auto found = byColumn.find(k);
            EXPECT_TRUE(same(
                roll.colonneEcran(x),
                figuresOf(found == byColumn.end() ? std::vector<std::int32_t>{} : found->second)))
                << "screen column " << x << ", the roll's column " << k;
        }
    }
};

::testing::AssertionResult sameSamples(const std::vector<EchantillonDate>& got,
                                       const std::vector<EchantillonDate>& expected)
{
    if (got.size() != expected.size()) {
        return ::testing::AssertionFailure() << got.size() << " samples, not " << expected.size();
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i].tNs != expected[i].tNs || got[i].valeur != expected[i].valeur) {
            return ::testing::AssertionFailure()
                   << "sample " << i << " is " << got[i].valeur << " at " << got[i].tNs
                   << " ns, not " << expected[i].valeur << " at " << expected[i].tNs << " ns";
        }
    }
    return ::testing::AssertionSuccess();
}

// A short peak or dip among the many samples of a slow time base's column shows in its extremes,
// wherever it falls in the column.
TEST(DefilementTest, AColumnKeepsTheExtremesEndsAndSumOfItsSamples)
{
    const auto steady = [](std::size_t count, std::int32_t value, std::size_t at,
                           std::int32_t odd) {
        std::vector<std::int32_t> values(count, value);
        values[at] = odd;
        return values;
    };
    std::vector<std::int32_t> ramp;
    for (std::int32_t v = 1; v <= 128; ++v) {
        ramp.push_back(v);
    }
    struct Case {
        const char* what;
        std::int32_t msDiv;
        std::vector<std::int32_t> values;
        std::int32_t plusBas;
        std::int32_t plusHaut;
    };
    const Case cases[] = {
        {"a one-sample peak among 5000, at 10 s a division", 10000, steady(5000, 60, 2500, 128), 60,
         128},
        {"a one-sample dip, last of 500", 1000, steady(500, 60, 499, 1), 1, 60},
        {"a peak first of 10, at 20 ms a division", 20, steady(10, 30, 0, 90), 30, 90},
        {"a ramp over every value", 200, ramp, 1, 128},
        {"one sample", 50, {77}, 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fed fed(1'000'000'007, c.msDiv);
        const std::int64_t k = 3;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            fed.ajoute(
                fed.inColumn(k, static_cast<double>(i) / static_cast<double>(c.values.size())),
                c.values[i]);
        }
        ASSERT_EQ(fed.roll.colonneRecente(), k);
        const ColonneDefilement& newest = fed.roll.colonneEcran(kNewestX);
        EXPECT_EQ(newest.plusBas, c.plusBas);
        EXPECT_EQ(newest.plusHaut, c.plusHaut);
        fed.expectScreen();
    }
}

// One sample a column over more than a screen, at every time base: the newest column stands at
// the right edge, each older one a column further left, and the oldest have gone off the left.
TEST(DefilementTest, TheNewestColumnStandsAtTheRightEdgeAndTheOlderOnesLeftOfIt)
{
    for (const std::int32_t msDiv : kRollMsDiv) {
        SCOPED_TRACE(msDiv);
        Fed fed(0, msDiv);
        for (std::int64_t k = 0; k < 500; ++k) {
            fed.ajoute(fed.inColumn(k, static_cast<double>(k % 10) / 10.0),
                       static_cast<std::int32_t>(k % 128) + 1);
            EXPECT_EQ(fed.roll.colonneRecente(), k);
        }
        for (std::int32_t x = 0; x < kScreenPx; ++x) {
            const std::int64_t k = 499 - (kNewestX - x);
            ASSERT_EQ(fed.roll.colonneAffichee(x), k);
            ASSERT_EQ(fed.roll.colonneEcran(x).nombre, 1) << x;
            ASSERT_EQ(fed.roll.colonneEcran(x).premier, k % 128 + 1) << x;
        }
        fed.expectScreen();
    }
}

// Before the roll has filled the screen, the columns left of its start are empty.
TEST(DefilementTest, TheScreenLeftOfTheRollsStartIsEmpty)
{
    Fed fed(5'000, 100);
    for (std::int64_t k = 0; k < 10; ++k) {
        fed.ajoute(fed.inColumn(k, 0.5), 50);
    }
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ(fed.roll.colonneEcran(x).vide(), x < kScreenPx - 10) << x;
    }
}

// The columns a sample or the time passes over without a sample stay empty, however long the
// gap, the screen's width and more included, and whatever the columns held the last time round.
TEST(DefilementTest, ColumnsPassedOverWithoutASampleStayEmpty)
{
    for (const std::int64_t gap :
         {1LL, 2LL, 37LL, 376LL, 377LL, 378LL, 379LL, 1000LL, 1'000'000LL}) {
        for (const bool withSample : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "a gap of " << gap << " columns, "
                                              << (withSample ? "then a sample" : "the time alone"));
            Fed fed(123, 20);
            // A full screen first, so that every column had samples before the gap.
            for (std::int64_t k = 0; k < kScreenPx; ++k) {
                fed.ajoute(fed.inColumn(k, 0.1), 10);
                fed.ajoute(fed.inColumn(k, 0.9), 100);
            }
            const std::int64_t last = fed.roll.colonneRecente();
            const std::int64_t next = last + gap;
            if (withSample) {
                fed.ajoute(fed.inColumn(next, 0.3), 64);
            } else {
                fed.roll.avanceJusqua(fed.inColumn(next, 0.3));
            }
            ASSERT_EQ(fed.roll.colonneRecente(), next);
            EXPECT_EQ(fed.roll.colonneEcran(kNewestX).vide(), !withSample);
            std::int32_t filled = 0;
            for (std::int32_t x = 0; x < kNewestX; ++x) {
                filled += fed.roll.colonneEcran(x).vide() ? 0 : 1;
            }
            EXPECT_EQ(filled, std::max<std::int64_t>(0, kScreenPx - gap));
            fed.expectScreen();
            EXPECT_TRUE(sameSamples(fed.roll.echantillonsAffiches(), fed.shown()));
        }
    }
}

// Whatever the time base, the roll's start and the age of the roll, a time falls in the column
// that begins at or before it and ends after it, and column k begins on the first nanosecond at
// or after k × rollColumnNs from the start: the columns are the clock's, not a count.
TEST(DefilementTest, EachTimeFallsInTheColumnThatSpansIt)
{
    constexpr std::int64_t kYearNs = 365LL * 24 * 3600 * kNsPerS;
    std::mt19937_64 random(20270103);
    for (const std::int32_t msDiv : kRollMsDiv) {
        for (const std::int64_t t0 : {0LL, 1LL, 987'654'321'987LL}) {
            SCOPED_TRACE(::testing::Message() << msDiv << " ms a division from " << t0 << " ns");
            Defilement roll;
            roll.demarre(t0, msDiv);
            const std::int64_t span = std::int64_t{msDiv} * kNsPerMs;
            std::uniform_int_distribution<std::int64_t> age(0, kYearNs);
            std::uniform_int_distribution<std::int64_t> early(0, 100 * span);
            for (int i = 0; i < 20'000; ++i) {
                const std::int64_t t = t0 + (i % 2 == 0 ? age(random) : early(random));
                const std::int64_t k = roll.colonneDe(t);
                ASSERT_LE(roll.debutColonneNs(k), t) << t;
                ASSERT_LT(t, roll.debutColonneNs(k + 1)) << t;
                const std::int64_t start = roll.debutColonneNs(k) - t0;
                ASSERT_GE(start * kDivisionPx, k * span) << k;
                ASSERT_LT((start - 1) * kDivisionPx, k * span) << k;
                ASSERT_NEAR(static_cast<double>(start),
                            static_cast<double>(k) * rollColumnNs(msDiv),
                            1.0 + static_cast<double>(start) * 1e-15);
            }
            EXPECT_EQ(roll.colonneDe(t0), 0);
        }
    }
}

// The shown samples come back exactly, with their times to the nanosecond and in order, samples
// on a column's first and last nanosecond included, and none of those gone off the screen.
TEST(DefilementTest, GivesBackTheShownSamplesWithTheirTimes)
{
    std::mt19937_64 random(378);
    for (const std::int32_t msDiv : kRollMsDiv) {
        SCOPED_TRACE(msDiv);
        Fed fed(42, msDiv);
        std::uniform_int_distribution<std::int32_t> count(0, 4);
        std::uniform_real_distribution<double> share(0.0, 1.0);
        std::uniform_int_distribution<std::int32_t> value(1, 128);
        for (std::int64_t k = 0; k < 700; ++k) {
            std::vector<std::int64_t> times;
            if (k % 50 == 7) {
                times = {fed.roll.debutColonneNs(k), fed.roll.debutColonneNs(k + 1) - 1};
            }
            for (std::int32_t n = count(random); n > 0; --n) {
                times.push_back(fed.inColumn(k, share(random)));
            }
            std::sort(times.begin(), times.end());
            for (const std::int64_t t : times) {
                fed.ajoute(t, value(random));
            }
            if (k == 200 || k == 699) {
                EXPECT_TRUE(sameSamples(fed.roll.echantillonsAffiches(), fed.shown())) << k;
            }
        }
        fed.expectScreen();
    }
}

// Past kMaxSamples the oldest samples are no longer kept for saving; the columns still count them
// all. A screen of 100 s holds them: 4 Mi samples and a thousand more, 23 µs apart.
TEST(DefilementTest, KeepsTheNewestSamplesPastItsLimitAndCountsThemAll)
{
    constexpr std::int64_t kExtra = 1000;
    constexpr std::int64_t kStepNs = 23'000;
    const auto total = static_cast<std::int64_t>(Defilement::kMaxSamples) + kExtra;
    Defilement roll;
    roll.demarre(0, kRollMsDiv.back());
    for (std::int64_t i = 0; i < total; ++i) {
        roll.ajoute(i * kStepNs, static_cast<std::int32_t>(i % 128) + 1);
    }
    ASSERT_LT(roll.colonneRecente(), kScreenPx) << "the first sample has gone off the screen";
    std::int64_t counted = 0;
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        counted += roll.colonneEcran(x).nombre;
    }
    EXPECT_EQ(counted, total);
    const std::vector<EchantillonDate> kept = roll.echantillonsAffiches();
    ASSERT_EQ(kept.size(), Defilement::kMaxSamples);
    for (std::size_t n = 0; n < kept.size(); ++n) {
        const auto i = static_cast<std::int64_t>(n) + kExtra;
        if (kept[n].tNs != i * kStepNs || kept[n].valeur != i % 128 + 1) {
            ADD_FAILURE() << "kept sample " << n << " is " << kept[n].valeur << " at "
                          << kept[n].tNs << " ns, not sample " << i;
            break;
        }
    }
}

// A new start forgets the last roll: its columns, its samples, its time base and its start.
TEST(DefilementTest, ANewStartEmptiesEverything)
{
    Fed fed(1'000, 20);
    for (std::int64_t k = 0; k < 1000; ++k) {
        fed.ajoute(fed.inColumn(k, 0.5), 99);
    }
    const std::int64_t restart = fed.roll.debutColonneNs(1000) + 17;
    for (const std::int32_t msDiv : {20, 5000}) {
        SCOPED_TRACE(msDiv);
        Defilement roll = fed.roll;
        roll.demarre(restart, msDiv);
        EXPECT_EQ(roll.t0Ns(), restart);
        EXPECT_EQ(roll.msDiv(), msDiv);
        EXPECT_EQ(roll.colonneRecente(), 0);
        for (std::int32_t x = 0; x < kScreenPx; ++x) {
            ASSERT_TRUE(roll.colonneEcran(x).vide()) << x;
        }
        EXPECT_TRUE(roll.echantillonsAffiches().empty());
        roll.ajoute(restart + 5, 42);
        EXPECT_TRUE(same(roll.colonneEcran(kNewestX), figuresOf({42})));
        EXPECT_TRUE(sameSamples(roll.echantillonsAffiches(), {{restart + 5, 42}}));
        roll.avanceJusqua(roll.debutColonneNs(3));
        EXPECT_TRUE(same(roll.colonneEcran(kNewestX - 3), figuresOf({42})));
        for (std::int32_t x = 0; x < kScreenPx; ++x) {
            EXPECT_EQ(roll.colonneEcran(x).vide(), x != kNewestX - 3) << x;
        }
    }
}

} // namespace
} // namespace torvane
