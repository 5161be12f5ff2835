// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/acquisition.h"
#include "core/acquisition/port.h"
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/roll_sampler.h"
#include "core/acquisition/roll_time_base.h"
#include "core/acquisition/time_base.h"
#include "core/acquisition/virtual_clock.h"
#include "core/time_units.h"
#include "support/virtual_time_port.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::VirtualTimePort;

// The simulated converter's default access time: a sample takes 39 µs of the 52.63 µs grid.
constexpr std::int64_t kAccessNs = 1'500;
constexpr std::int64_t kSampleNs = kAccessesPerSample * kAccessNs;
constexpr std::int64_t kRefreshNs = kNsPerS / 60;
constexpr std::int32_t kFastestMsDiv = kRollMsDiv.front();

// A value that changes every microsecond, so that a sample read at another time than the one it
// is given shows.
std::int32_t microsecondRamp(std::int64_t tNs)
{
    return static_cast<std::int32_t>((tNs / kNsPerUs) % 128) + 1;
}

// A roll started at t0 on a port of accessNs an access, on a virtual clock.
struct Bench {
    explicit Bench(bool cadence, std::int64_t accessNs = kAccessNs, std::int64_t t0Ns = 0,
                   std::int32_t msDiv = kFastestMsDiv)
        : port(clock, accessNs, microsecondRamp)
        , sampler(port, clock, cadence)
    {
        clock.waitUntil(t0Ns);
        sampler.demarre(roll, msDiv);
    }

    // One slice; the samples it took, as the port saw them begin.
    std::vector<std::int64_t> tranche(std::int64_t dureeNs)
    {
        const std::size_t before = port.sampleStartsNs.size();
        sampler.tranche(roll, dureeNs);
        return {port.sampleStartsNs.begin() + static_cast<std::ptrdiff_t>(before),
                port.sampleStartsNs.end()};
    }

    VirtualClock clock;
    VirtualTimePort port;
    EchantillonneurDefilement sampler;
    Defilement roll;
};

// The times of the grid from the roll's start t0 that lie in [fromNs, toNs).
std::vector<std::int64_t> gridBetween(std::int64_t t0Ns, std::int64_t fromNs, std::int64_t toNs)
{
    std::vector<std::int64_t> times;
    for (std::int64_t n = 0; t0Ns + sampleOffsetNs(n) < toNs; ++n) {
        if (t0Ns + sampleOffsetNs(n) >= fromNs) {
            times.push_back(t0Ns + sampleOffsetNs(n));
        }
    }
    return times;
}

// The roll keeps each sample at the time the port began it, with the value read then.
void expectRollHoldsThePortsSamples(const Bench& bench)
{
    const std::vector<EchantillonDate> kept = bench.roll.echantillonsAffiches();
    ASSERT_EQ(kept.size(), bench.port.sampleStartsNs.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i].tNs, bench.port.sampleStartsNs[i]) << "sample " << i;
        ASSERT_EQ(kept[i].valeur, microsecondRamp(kept[i].tNs)) << "sample " << i;
    }
}

// Paced, the samples fall on the 2/38 ms grid from the roll's start to the nanosecond, one slice
// after another without a gap, and each slice takes those due within it and no more.
TEST(EchantillonneurDefilementTest, PacedSamplesFallOnTheGridFromTheRollsStart)
{
    struct Case {
        std::int64_t t0Ns;
        std::int64_t sliceNs;
        int slices;
    };
    for (const Case c : {Case{0, kRefreshNs, 4}, Case{1'234'567, kRefreshNs, 4},
                         Case{987'654'321'000, 1'000'003, 30}}) {
        SCOPED_TRACE(::testing::Message() << "from " << c.t0Ns << " ns, slices of " << c.sliceNs);
        Bench bench(true, kAccessNs, c.t0Ns);
        for (int slice = 0; slice < c.slices; ++slice) {
            const std::int64_t start = bench.clock.nowNs();
            EXPECT_EQ(bench.tranche(c.sliceNs), gridBetween(c.t0Ns, start, start + c.sliceNs))
                << "slice " << slice;
            EXPECT_EQ(bench.roll.colonneRecente(), bench.roll.colonneDe(bench.clock.nowNs()));
        }
        EXPECT_EQ(bench.port.sampleStartsNs,
                  gridBetween(c.t0Ns, c.t0Ns, bench.port.sampleStartsNs.back() + 1))
            << "a grid point left out between two slices";
        expectRollHoldsThePortsSamples(bench);
    }
}

// A slice takes the samples due from its start until its end, the one due at its very start
// included and the one due at its end left out, and returns after the last one's accesses
// without waiting out the rest of the slice.
TEST(EchantillonneurDefilementTest, ASliceTakesTheSamplesDueWithinItAndWaitsOutNoMore)
{
    const std::int64_t grid = sampleOffsetNs(1);
    struct Case {
        const char* what;
        std::int64_t heldUpNs; // before the slice, after the roll's start on the grid
        std::int64_t sliceNs;
    };
    const Case cases[] = {
        {"nothing", 0, 0},
        {"the nanosecond of a grid point", 0, 1},
        {"one grid step", 0, grid},
        {"one grid step and a nanosecond", 0, grid + 1},
        {"just short of a grid point", 1, grid - 1},
        {"a refresh from between two grid points", 20'000, kRefreshNs},
        {"ten milliseconds", 0, 10 * kNsPerMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench bench(true, kAccessNs, 5'000);
        bench.clock.waitUntil(bench.clock.nowNs() + c.heldUpNs);
        const std::int64_t start = bench.clock.nowNs();
        const std::vector<std::int64_t> expected = gridBetween(5'000, start, start + c.sliceNs);
        EXPECT_EQ(bench.tranche(c.sliceNs), expected);
        EXPECT_EQ(bench.clock.nowNs(), expected.empty() ? start : expected.back() + kSampleNs);
        EXPECT_EQ(bench.roll.colonneRecente(), bench.roll.colonneDe(bench.clock.nowNs()));
    }
}

// Free-running, each sample follows the last at once from the slice's start until the slice's
// time is up: the slice is full, and ends within a sample of its end.
TEST(EchantillonneurDefilementTest, FreeRunningSamplesFillTheSlice)
{
    constexpr std::int64_t kFastAccessNs = 1'000;
    constexpr std::int64_t kFastSampleNs = kAccessesPerSample * kFastAccessNs;
    for (const std::int64_t sliceNs :
         {std::int64_t{1}, kFastSampleNs, kFastSampleNs + 1, kNsPerMs, kRefreshNs}) {
        SCOPED_TRACE(sliceNs);
        Bench bench(false, kFastAccessNs, 777);
        bench.clock.waitUntil(10'000);
        const std::vector<std::int64_t> taken = bench.tranche(sliceNs);
        const std::int64_t count = (sliceNs + kFastSampleNs - 1) / kFastSampleNs;
        ASSERT_EQ(static_cast<std::int64_t>(taken.size()), count);
        for (std::size_t i = 0; i < taken.size(); ++i) {
            ASSERT_EQ(taken[i], 10'000 + static_cast<std::int64_t>(i) * kFastSampleNs) << i;
        }
        EXPECT_EQ(bench.clock.nowNs(), 10'000 + count * kFastSampleNs);
        EXPECT_EQ(bench.roll.colonneRecente(), bench.roll.colonneDe(bench.clock.nowNs()));
        expectRollHoldsThePortsSamples(bench);
    }
}

// Paced on a port too slow for the grid (78 µs a sample), the samples come late, one after
// another, and the slice still ends within a sample of its end: the message loop gets its turn on
// time, and the samples missed are skipped as held-up time is.
TEST(EchantillonneurDefilementTest, APortTooSlowForThePaceEndsTheSliceOnTime)
{
    constexpr std::int64_t kSlowAccessNs = 3'000;
    constexpr std::int64_t kSlowSampleNs = kAccessesPerSample * kSlowAccessNs;
    Bench bench(true, kSlowAccessNs);
    for (int slice = 0; slice < 3; ++slice) {
        const std::int64_t start = bench.clock.nowNs();
        const std::vector<std::int64_t> taken = bench.tranche(10 * kNsPerMs);
        ASSERT_FALSE(taken.empty());
        for (std::size_t i = 1; i < taken.size(); ++i) {
            ASSERT_EQ(taken[i], taken[i - 1] + kSlowSampleNs) << "a late sample waits for nothing";
        }
        EXPECT_LT(taken.back(), start + 10 * kNsPerMs) << "slice " << slice;
        EXPECT_LE(bench.clock.nowNs(), start + 10 * kNsPerMs + kSlowSampleNs) << "slice " << slice;
    }
    expectRollHoldsThePortsSamples(bench);
}

// Time the roll was held up in between two slices is skipped: no sample falls in it, the next
// slice takes only what is due within it, and the columns the hold-up spans stay empty, paced and
// free-running alike.
TEST(EchantillonneurDefilementTest, HeldUpTimeLeavesEmptyColumnsAndIsNotCaughtUp)
{
    const auto columnNs = static_cast<std::int64_t>(rollColumnNs(kFastestMsDiv));
    for (const bool cadence : {true, false}) {
        for (const std::int64_t heldUpNs :
             {std::int64_t{100'000}, 2 * kNsPerMs, 50 * kNsPerMs, 250 * kNsPerMs}) {
            SCOPED_TRACE(::testing::Message() << (cadence ? "paced" : "free-running")
                                              << ", held up " << heldUpNs << " ns");
            Bench bench(cadence);
            const std::vector<std::int64_t> before = bench.tranche(10 * kNsPerMs);
            const std::int64_t heldFrom = bench.clock.nowNs();
            bench.clock.waitUntil(heldFrom + heldUpNs);
            const std::int64_t start = bench.clock.nowNs();
            const std::vector<std::int64_t> after = bench.tranche(10 * kNsPerMs);
            ASSERT_FALSE(after.empty());
            EXPECT_EQ(after.front(),
                      cadence ? gridBetween(0, start, start + 1'000'000).front() : start);
            if (cadence) {
                EXPECT_EQ(after, gridBetween(0, start, start + 10 * kNsPerMs))
                    << "the samples due while held up were caught up";
            }

            // The empty columns on the screen are those the hold-up spans whole, and those the
            // time has reached since the last sample.
            const std::int64_t lastBefore = bench.roll.colonneDe(before.back());
            const std::int64_t firstAfter = bench.roll.colonneDe(after.front());
            const std::int64_t lastAfter = bench.roll.colonneDe(after.back());
            const std::int64_t newest = bench.roll.colonneRecente();
            EXPECT_GE(firstAfter - lastBefore - 1, heldUpNs / columnNs - 1);
            const std::int64_t oldestShown = std::max<std::int64_t>(0, newest - (kScreenPx - 1));
            const std::int64_t skippedShown =
                std::max<std::int64_t>(0, firstAfter - std::max(lastBefore + 1, oldestShown));
            std::int64_t empty = 0;
            for (std::int32_t x = 0; x < kScreenPx; ++x) {
                const bool started = bench.roll.colonneAffichee(x) >= 0;
                empty += started && bench.roll.colonneEcran(x).vide() ? 1 : 0;
            }
            EXPECT_EQ(empty, skippedShown + (newest - lastAfter));
        }
    }
}

TEST(EchantillonneurDefilementTest, ARefusedAccessThrowsAndKeepsTheSamplesSoFar)
{
    for (const bool cadence : {true, false}) {
        SCOPED_TRACE(cadence ? "paced" : "free-running");
        Bench bench(cadence);
        bench.port.refuseFrom = 5 * kAccessesPerSample + 3;
        EXPECT_THROW(bench.sampler.tranche(bench.roll, kRefreshNs), EPrivilege);
        EXPECT_EQ(bench.roll.echantillonsAffiches().size(), 5U);
    }
}

// A port with a time line of its own (the simulated converter) is sampled on it, not on the clock
// given.
TEST(EchantillonneurDefilementTest, SamplesOnThePortsOwnTimeLine)
{
    VirtualClock own;
    VirtualClock other;
    own.waitUntil(5'000);
    other.waitUntil(999'999'999);
    VirtualTimePort port(own, kAccessNs, microsecondRamp, true);
    EchantillonneurDefilement sampler(port, other, true);
    Defilement roll;
    sampler.demarre(roll, kFastestMsDiv);
    EXPECT_EQ(roll.t0Ns(), 5'000);
    sampler.tranche(roll, kNsPerMs);
    EXPECT_EQ(port.sampleStartsNs, gridBetween(5'000, 5'000, 5'000 + kNsPerMs));
    EXPECT_EQ(other.nowNs(), 999'999'999);
    EXPECT_EQ(sampler.nowNs(), own.nowNs());
}

// Ten minutes of roll at 1 s a division, a second a slice, on a port whose samples take 2.6 ms of
// virtual time, about ten to a column. The port's value names the column its time falls in, by
// the test's own reckoning from the clock: every column holds only samples of its own time, and
// after 600 s the newest column is the one 600 s × 38 columns a second gives, none skipped or
// counted twice on the way.
TEST(EchantillonneurDefilementTest, TheColumnsKeepToTheClockOverTenMinutesAt1SADivision)
{
    constexpr std::int32_t kMsDiv = 1000;
    constexpr std::int64_t kSlowAccessNs = 100'000;
    constexpr std::int64_t kRollNs = 600 * kNsPerS;
    const auto columnOfClock = [](std::int64_t tNs) {
        return tNs * kDivisionPx / (std::int64_t{kMsDiv} * kNsPerMs);
    };
    VirtualClock clock;
    VirtualTimePort port(clock, kSlowAccessNs, [&columnOfClock](std::int64_t tNs) {
        return static_cast<std::int32_t>(columnOfClock(tNs) % 128) + 1;
    });
    EchantillonneurDefilement sampler(port, clock, false);
    Defilement roll;
    sampler.demarre(roll, kMsDiv);

    std::int64_t columnsPassed = 0;
    std::int64_t samplesInColumns = 0;
    for (std::int64_t second = 1; second * kNsPerS <= kRollNs; ++second) {
        const std::int64_t newestBefore = roll.colonneRecente();
        sampler.tranche(roll, second * kNsPerS - clock.nowNs());
        columnsPassed += roll.colonneRecente() - newestBefore;
        // The columns the slice completed, all still on the screen.
        for (std::int64_t k = newestBefore; k < roll.colonneRecente(); ++k) {
            const ColonneDefilement& c =
                roll.colonneEcran(static_cast<std::int32_t>(k - roll.colonneAffichee(0)));
            ASSERT_FALSE(c.vide()) << "column " << k;
            ASSERT_EQ(c.plusBas, k % 128 + 1) << "a sample of another column's time in " << k;
            ASSERT_EQ(c.plusHaut, k % 128 + 1) << "a sample of another column's time in " << k;
            samplesInColumns += c.nombre;
        }
        // Every shown sample lies within its column's time of the column's start.
        if (second % 60 == 0) {
            const std::vector<EchantillonDate> shown = roll.echantillonsAffiches();
            std::size_t next = 0;
            for (std::int32_t x = 0; x < kScreenPx; ++x) {
                const std::int64_t k = roll.colonneAffichee(x);
                for (std::int32_t n = 0; n < roll.colonneEcran(x).nombre; ++n, ++next) {
                    const std::int64_t fromStart = shown.at(next).tNs - roll.debutColonneNs(k);
                    ASSERT_GE(fromStart, 0) << "column " << k;
                    ASSERT_LT(static_cast<double>(fromStart), rollColumnNs(kMsDiv))
                        << "column " << k;
                }
            }
            ASSERT_EQ(next, shown.size());
        }
    }
    EXPECT_GE(clock.nowNs(), kRollNs);
    EXPECT_LT(clock.nowNs(), kRollNs + kAccessesPerSample * kSlowAccessNs);
    const std::int64_t expectedColumns = kRollNs * kDivisionPx / (kMsDiv * kNsPerMs);
    EXPECT_EQ(roll.colonneRecente(), roll.colonneDe(kRollNs));
    EXPECT_EQ(roll.colonneRecente(), expectedColumns);
    EXPECT_NEAR(static_cast<double>(columnsPassed), static_cast<double>(expectedColumns),
                0.001 * static_cast<double>(expectedColumns));
    EXPECT_EQ(samplesInColumns, static_cast<std::int64_t>(port.sampleStartsNs.size()) -
                                    roll.colonneEcran(kScreenPx - 1).nombre);
}

} // namespace
} // namespace torvane
