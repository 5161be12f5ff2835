// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/acquisition/trigger.h"
#include "core/scope_state.h"
#include "support/c_locale.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Frame = SampleBuffer;

// Samples written from index `first` on, over a frame that otherwise holds one flat value.
struct Stretch {
    // Index of the first sample given: in `{10, {49, 50}}` the 50 lands on 11, which is why a rise
    // to 50 is expected there.
    int first;
    // The frame is flat at 64 again after the last of these, so the steps into and out of a
    // stretch are edges too: `{20, {30, 100, 30}}` falls from 64 to 30 at index 20 and climbs from
    // 30 to 64 at 23.
    std::vector<std::int32_t> samples;
};

// Near the middle of the levels 1 to 128, which leaves room for steps on both sides. mirrored()
// turns a frame about this value, so the flat part stays where it is.
constexpr std::int32_t kFlat = 64;
// The row matters only once a position is set: at position 0 no sample is drawn left of the
// trigger on any row, so the searches that use this one would answer the same on another.
constexpr std::int32_t kDefaultTimeBase = 3;

// Leaves the position at its default. The indices expected by the cases hold only for position 0,
// where the trace starts on the trigger itself; MovesTheWindowWithThePosition sets another one on
// the result.
Synchro exact(Front front)
{
    return {.front = front, .regle = Regle::EgaliteStricte};
}

// With a hysteresis of 0 one sample just short of the level is enough to arm the next trigger, so
// the plain crossing cases can step from 49 to 50.
Synchro crossing(Front front, std::int32_t hysteresis = 0)
{
    return {.front = front, .regle = Regle::Franchissement, .hysteresis = hysteresis};
}

Frame frameOf(const std::vector<Stretch>& stretches)
{
    Frame frame;
    // Comes before the stretches, which then overwrite it; of two stretches that overlap, the
    // later one wins.
    frame.fill(kFlat);
    for (const Stretch& stretch : stretches) {
        for (std::size_t k = 0; k < stretch.samples.size(); ++k) {
            // at() throws when a stretch runs past the end of the frame, so a wrong index in a
            // case fails its test instead of writing outside the buffer.
            frame.at(static_cast<std::size_t>(stretch.first) + k) = stretch.samples[k];
        }
    }
    return frame;
}

// Every level 1..128 on both edges: a triangle climbing from 1 to 128 and back, over and over.
Frame everyLevelTriangle()
{
    Frame frame;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // Phases 0 to 126 climb from 1 to 127, phase 127 is the peak of 128, and 253 is back at 2,
        // so index 254 starts again at 1. The first rise to 128 is therefore at index 127 and the
        // first fall to 1 at 254.
        const auto phase = static_cast<std::int32_t>(i % 254);
        frame[i] = phase < 127 ? 1 + phase : 255 - phase;
    }
    return frame;
}

struct SearchCase {
    const char* name;
    Frame frame;
    std::int32_t level;
    Front front;
    // Holds kTriggerWindow when nothing matches, which is also the answer for a match at index
    // 1400. The start alone cannot tell the two apart; the optional of chercheDeclenchement and
    // the flag in CrossingCase can.
    std::int32_t expected;
};

// The exact rule needs a sample equal to the level whose predecessor lies on the side the edge
// comes from. Index 0 has no predecessor, so it is no candidate, and in a run at the level only
// the first sample can match, as the others follow an equal one.
TEST(ChercheDebutTrace, FindsTheFirstSampleEqualToTheLevelOnTheChosenEdge)
{
    const std::vector<SearchCase> cases = {
        {"first of two rises wins", frameOf({{10, {49, 50}}, {20, {49, 50}}}), 50, Front::Montant,
         11},
        {"first of two falls wins", frameOf({{10, {51, 50}}, {20, {51, 50}}}), 50,
         Front::Descendant, 11},
        {"a run at the level matches on its first sample", frameOf({{4, {59, 60, 60, 60, 60}}}), 60,
         Front::Montant, 5},
        {"a run at the level matches on its first sample, falling",
         frameOf({{4, {61, 60, 60, 60, 60}}}), 60, Front::Descendant, 5},
        {"a run entered on the other edge never matches, even once it leaves",
         frameOf({{4, {61, 60, 60, 60, 59}}, {100, {59, 60}}}), 60, Front::Montant, 101},
        {"a run from index 0 is not reached by any edge",
         frameOf({{0, {60, 60, 60, 60}}, {4, {61}}}), 60, Front::Montant, kTriggerWindow},
        {"the level reached rising is passed over for a falling edge",
         frameOf({{5, {39, 40}}, {30, {41, 40}}}), 40, Front::Descendant, 31},
        {"the level reached falling is passed over for a rising edge",
         frameOf({{5, {41, 40}}, {30, {39, 40}}}), 40, Front::Montant, 31},
        {"a level stepped over without a sample equal to it", frameOf({{10, {10, 12, 10}}}), 11,
         Front::Montant, kTriggerWindow},
        {"a rise from index 0 to index 1", frameOf({{0, {10, 11}}}), 11, Front::Montant, 1},
        {"a fall from index 0 to index 1", frameOf({{0, {12, 11}}}), 11, Front::Descendant, 1},
        {"index 0 itself is never a candidate", frameOf({{0, {90}}}), 90, Front::Descendant,
         kTriggerWindow},
        {"a match at index 1399", frameOf({{1398, {20, 21}}}), 21, Front::Montant, 1399},
        {"a match only at index 1400", frameOf({{1399, {20, 21}}}), 21, Front::Montant, 1400},
        {"a match only after index 1400", frameOf({{1400, {20, 21}}}), 21, Front::Montant,
         kTriggerWindow},
        {"a flat frame at the level", frameOf({}), kFlat, Front::Montant, kTriggerWindow},
        {"the top level on a rise", everyLevelTriangle(), 128, Front::Montant, 127},
        {"the bottom level on a fall", everyLevelTriangle(), 1, Front::Descendant, 254},
        {"level 0 never matches", everyLevelTriangle(), 0, Front::Descendant, kTriggerWindow},
        {"level -1 never matches", everyLevelTriangle(), -1, Front::Descendant, kTriggerWindow},
        {"level 129 never matches", everyLevelTriangle(), 129, Front::Montant, kTriggerWindow},
    };
    for (const SearchCase& c : cases) {
        EXPECT_EQ(chercheDebutTrace(c.frame, c.level, exact(c.front), kDefaultTimeBase).debutTrace,
                  c.expected)
            << c.name;
    }
}

// A frame shorter than the buffer, such as a reference file's: the search ends at its last
// sample, and never reads the zeros past it, which a fall to level 0 would match.
TEST(ChercheDeclenchement, SearchesOnlyTheSamplesGiven)
{
    struct ShortCase {
        const char* name;
        Frame frame;
        // How many of the frame's samples the search is handed. With the rise to 50 at index 51,
        // 52 samples include it as the last one and 51 just leave it out.
        std::size_t given;
        std::int32_t level;
        Front front;
        std::optional<std::int32_t> expected;
    };
    // Flat at 64 up to index 199 and 0 from 200 on, so its one fall to level 0 is at 200, the
    // first sample past the 200 given. A search that read on would report it.
    Frame endsLow = frameOf({});
    std::fill(endsLow.begin() + 200, endsLow.end(), 0);
    const std::vector<ShortCase> cases = {
        {"a match among the samples", frameOf({{50, {49, 50}}}), 200, 50, Front::Montant, 51},
        {"a match on the last sample", frameOf({{50, {49, 50}}}), 52, 50, Front::Montant, 51},
        {"a match one past the last sample", frameOf({{50, {49, 50}}}), 51, 50, Front::Montant,
         std::nullopt},
        {"the zeros past the samples, at level 0 falling", endsLow, 200, 0, Front::Descendant,
         std::nullopt},
        {"one sample, never a candidate", frameOf({{0, {50}}}), 1, 50, Front::Montant,
         std::nullopt},
        {"no sample", frameOf({}), 0, kFlat, Front::Montant, std::nullopt},
        {"more samples than the window: 1400 is the last candidate", frameOf({{1399, {20, 21}}}),
         2000, 21, Front::Montant, 1400},
        {"more samples than the window: 1401 is none", frameOf({{1400, {20, 21}}}), 2000, 21,
         Front::Montant, std::nullopt},
    };
    for (const ShortCase& c : cases) {
        // A view of the case's own frame, not a copy. first() requires a count no larger than the
        // frame, which the largest here, 2000 of 2800 samples, respects.
        const auto given = std::span<const std::int32_t>(c.frame).first(c.given);
        EXPECT_EQ(chercheDeclenchement(given, c.level, exact(c.front)), c.expected) << c.name;
    }
    // A whole frame's search is the same one with no match counted as 1400.
    EXPECT_EQ(chercheDebutTrace(endsLow, 0, exact(Front::Descendant), kDefaultTimeBase).debutTrace,
              200);
}

struct CrossingCase {
    const char* name;
    Frame frame;
    std::int32_t level;
    Front front;
    std::int32_t debutTrace;
    // Separates a crossing at index 1400 from none at all, since debutTrace is kTriggerWindow in
    // both cases.
    bool declenche;
};

// Under Franchissement a rise needs a sample below the level followed by one at or above it, and a
// fall the reverse. From 10 to 12 triggers at level 11 although no sample equals 11, while from 50
// to 51 does not trigger at level 50, because the first of them is already there.
TEST(ChercheDebutTrace, TriggersWhereTheLevelIsReachedOrPassedOnTheChosenEdge)
{
    const std::vector<CrossingCase> cases = {
        {"a rise that jumps over the level", frameOf({{10, {10, 12}}}), 11, Front::Montant, 11,
         true},
        {"a fall that jumps over the level", frameOf({{10, {100, 98}}}), 99, Front::Descendant, 11,
         true},
        {"a square's rise across the whole range", frameOf({{100, {14, 114}}}), 64, Front::Montant,
         101, true},
        {"its fall back onto the level, which reaching counts", frameOf({{100, {14, 114}}}), 64,
         Front::Descendant, 102, true},
        {"the level reached rising", frameOf({{10, {49, 50}}}), 50, Front::Montant, 11, true},
        {"the level reached falling", frameOf({{10, {51, 50}}}), 50, Front::Descendant, 11, true},
        {"leaving the level upwards does not count, reaching it from below does",
         frameOf({{10, {50, 51}}, {20, {49, 50}}}), 50, Front::Montant, 21, true},
        {"leaving the level downwards does not count, reaching it from above does",
         frameOf({{10, {80, 79}}, {20, {81, 80}}}), 80, Front::Descendant, 21, true},
        {"a pulse below the flat: its fall", frameOf({{20, {30, 100, 30}}}), 50, Front::Descendant,
         20, true},
        {"the same pulse: its rise", frameOf({{20, {30, 100, 30}}}), 50, Front::Montant, 21, true},
        {"the same pulse, a level above the flat: its fall", frameOf({{20, {30, 100, 30}}}), 80,
         Front::Descendant, 22, true},
        {"first samples at the level, rising", frameOf({{0, {50, 50, 50, 50}}, {4, {60}}}), 50,
         Front::Montant, kTriggerWindow, false},
        {"first samples at the level, falling", frameOf({{0, {50, 50, 50, 50}}, {4, {60}}}), 50,
         Front::Descendant, kTriggerWindow, false},
        {"first samples at the level, then a real rise", frameOf({{0, {50, 50}}, {100, {40, 60}}}),
         50, Front::Montant, 101, true},
        {"first samples at the level, then a real fall", frameOf({{0, {50, 50}}, {100, {40, 60}}}),
         50, Front::Descendant, 100, true},
        {"the top level on a rise", everyLevelTriangle(), 128, Front::Montant, 127, true},
        {"the bottom level on a fall", everyLevelTriangle(), 1, Front::Descendant, 254, true},
        {"nothing lies below the bottom level", everyLevelTriangle(), 1, Front::Montant,
         kTriggerWindow, false},
        {"nothing lies above the top level", everyLevelTriangle(), 128, Front::Descendant,
         kTriggerWindow, false},
        {"level 0 never triggers, rising", everyLevelTriangle(), 0, Front::Montant, kTriggerWindow,
         false},
        {"level 0 never triggers, falling", everyLevelTriangle(), 0, Front::Descendant,
         kTriggerWindow, false},
        {"level 129 never triggers, rising", everyLevelTriangle(), 129, Front::Montant,
         kTriggerWindow, false},
        {"level 129 never triggers, falling", everyLevelTriangle(), 129, Front::Descendant,
         kTriggerWindow, false},
        {"a rise from index 0 to index 1", frameOf({{0, {10, 11}}}), 11, Front::Montant, 1, true},
        {"a fall from index 0 to index 1", frameOf({{0, {90}}}), 70, Front::Descendant, 1, true},
        {"a crossing at index 1399", frameOf({{1398, {20, 21}}}), 21, Front::Montant, 1399, true},
        {"a crossing at index 1400, the window's last", frameOf({{1399, {20, 21}}}), 21,
         Front::Montant, 1400, true},
        {"a crossing only at index 1401", frameOf({{1400, {20, 21}}}), 21, Front::Montant,
         kTriggerWindow, false},
        {"a flat frame at the level", frameOf({}), kFlat, Front::Montant, kTriggerWindow, false},
        {"a flat frame below the level", frameOf({}), 100, Front::Montant, kTriggerWindow, false},
    };
    for (const CrossingCase& c : cases) {
        const DebutTrace debut =
            chercheDebutTrace(c.frame, c.level, crossing(c.front), kDefaultTimeBase);
        EXPECT_EQ(debut.debutTrace, c.debutTrace) << c.name;
        EXPECT_EQ(debut.declenche, c.declenche) << c.name;
    }
}

// The frame turned upside down about the flat value: each rising case is checked falling too.
Frame mirrored(const Frame& frame)
{
    Frame upsideDown;
    // Each sample becomes 128 minus itself: 50 turns into 78 and 64 stays 64. A rise through level
    // 50 thus becomes a fall through level 78 at the same index, so one expected value serves both
    // edges.
    std::transform(frame.begin(), frame.end(), upsideDown.begin(),
                   [](std::int32_t sample) { return 2 * kFlat - sample; });
    return upsideDown;
}

// With a hysteresis, a rise triggers only after a sample has been strictly below the level less
// the band, and reaching the level disarms it again. For level 50 and 2 steps, noisyFall is still
// unarmed at the 51 of index 14, arms on the 46 at 16 and triggers on the 51 at 24. With 10 steps
// its lowest sample, 40, is not below 40, so it never arms.
TEST(ChercheDeclenchement, RejectsTheNoiseOfAnEdgeWithinTheHysteresis)
{
    struct NoiseCase {
        const char* name;
        Frame frame;
        std::int32_t level;
        Synchro synchro; // on the rising edge; the mirrored frame is searched on the falling one
        // Samples before the window: the first candidate is avant + 1. Those up to avant cannot be
        // the answer, but they still arm and disarm. In wobble with 2 steps, the 40 at index 10
        // arms and the 51 at 11 disarms; the 49 at 12 is not below 48, so the answer is 102 and
        // not 13.
        std::int32_t avant;
        std::optional<std::int32_t> expected;
    };
    // A slow fall through level 50 whose noise climbs back over it at 14, then the real rise
    // over it at 24.
    const Frame noisyFall =
        frameOf({{10, {56, 53, 50, 49, 51, 48, 46, 44, 42, 40, 42, 44, 46, 49, 51, 50, 52, 55}}});
    // A rise over level 50 at 11 that wobbles about it, and the next real rise at 102.
    const Frame wobble =
        frameOf({{10, {40, 51, 49, 51, 52, 49, 53, 56, 60}}, {100, {40, 45, 50, 55}}});
    // Below the band of 5 steps only at 10, before a window that starts at 12.
    const Frame armedEarly = frameOf({{10, {40, 48, 47, 49, 51}}});
    // The 49 is just under the level but inside a band of 5 steps, which ends at 45. The crossing
    // rule therefore never arms on it, while the exact rule, which ignores the band, still matches
    // the 50 at index 11.
    const Frame reached = frameOf({{10, {49, 50}}});
    const std::vector<NoiseCase> cases = {
        {"without rejection the noise of the fall triggers", noisyFall, 50,
         crossing(Front::Montant), 0, 14},
        {"2 steps wait for the real rise", noisyFall, 50, crossing(Front::Montant, 2), 0, 24},
        {"5 steps wait for the real rise", noisyFall, 50, crossing(Front::Montant, 5), 0, 24},
        {"a band the signal never leaves never arms", noisyFall, 50, crossing(Front::Montant, 10),
         0, std::nullopt},
        {"the first rise, without rejection", wobble, 50, crossing(Front::Montant), 0, 11},
        {"the first rise, with rejection", wobble, 50, crossing(Front::Montant, 2), 0, 11},
        {"past the first rise, the wobble triggers without rejection", wobble, 50,
         crossing(Front::Montant), 11, 13},
        {"a trigger before the window disarms: the next real rise", wobble, 50,
         crossing(Front::Montant, 2), 11, 102},
        {"a sample before the window arms", armedEarly, 50, crossing(Front::Montant, 5), 11, 14},
        {"the same from the frame's start", armedEarly, 50, crossing(Front::Montant, 5), 0, 14},
        {"the level reached, without rejection", reached, 50, crossing(Front::Montant), 0, 11},
        {"the level reached from within the band", reached, 50, crossing(Front::Montant, 5), 0,
         std::nullopt},
        {"the exact rule takes no rejection",
         reached,
         50,
         {.front = Front::Montant, .regle = Regle::EgaliteStricte, .hysteresis = 5},
         0,
         11},
        {"the exact rule takes no rejection, at the widest",
         reached,
         50,
         {.front = Front::Montant, .regle = Regle::EgaliteStricte, .hysteresis = kHysteresisMax},
         0,
         11},
    };
    for (const NoiseCase& c : cases) {
        const auto samples = std::span<const std::int32_t>(c.frame).first(kSamplesPerFrame);
        EXPECT_EQ(chercheDeclenchement(samples, c.level, c.synchro, c.avant), c.expected) << c.name;
        const Frame upsideDown = mirrored(c.frame);
        // A copy, so that only the edge changes: the rule and the hysteresis of the case carry
        // over to the mirrored search.
        Synchro falling = c.synchro;
        falling.front = Front::Descendant;
        // The level is mirrored with the frame, and the band then lies above it: arming below 48
        // for level 50 becomes arming above 80 for level 78. The window is unchanged, since
        // mirroring moves no sample to another index.
        EXPECT_EQ(
            chercheDeclenchement(std::span<const std::int32_t>(upsideDown).first(kSamplesPerFrame),
                                 2 * kFlat - c.level, falling, c.avant),
            c.expected)
            << c.name << ", mirrored";
    }
}

// A level dragged far beyond the strip, with the band at its widest, lies beyond 32 bits: it
// never triggers, and the sanitizer build checks that nothing overflows on the way.
TEST(ChercheDeclenchement, ADraggedLevelWithTheWidestBandNeverTriggers)
{
    const Frame frame = everyLevelTriangle();
    for (const std::int32_t level :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        // Both edges are needed at both ends. The band lies below the level on a rise and above it
        // on a fall, so its far side leaves 32 bits for the smallest level when rising and for the
        // largest when falling.
        for (const Front front : {Front::Montant, Front::Descendant}) {
            const DebutTrace debut =
                chercheDebutTrace(frame, level, crossing(front, kHysteresisMax), kDefaultTimeBase);
            EXPECT_FALSE(debut.declenche) << level;
            EXPECT_EQ(debut.debutTrace, kTriggerWindow) << level;
        }
    }
}

TEST(EchantillonsAvant, PutsTheTriggerAtItsColumnOnEveryTimeBase)
{
    struct PositionCase {
        std::int32_t baseTemps;
        std::int32_t position;
        // Samples drawn left of the trigger. Compressing, it is the column times zoom: column 189
        // on row 1, at 4 samples a column, gives 756. Expanding, it is the column divided by zoom
        // and rounded down: 189 on row 6, at 8 columns a sample, gives 23.
        std::int32_t avant;
        // Column where the trigger is really drawn. On the expanding rows it is avant times zoom,
        // so the rounding shows: 23 samples of 8 columns end at 184, not at 189.
        std::int32_t colonne;
    };
    // 50 % is column 189 and 90 % column 340. Compressing, a column holds `zoom` samples;
    // expanding, a sample spreads over `zoom` columns and the trigger moves left to a sample's.
    const std::vector<PositionCase> cases = {
        {1, 0, 0, 0},      {1, 50, 756, 189}, {1, 90, 1360, 340}, {2, 0, 0, 0},
        {2, 50, 378, 189}, {2, 90, 680, 340}, {3, 0, 0, 0},       {3, 50, 189, 189},
        {3, 90, 340, 340}, {4, 0, 0, 0},      {4, 50, 94, 188},   {4, 90, 170, 340},
        {5, 0, 0, 0},      {5, 50, 47, 188},  {5, 90, 85, 340},   {6, 0, 0, 0},
        {6, 50, 23, 184},  {6, 90, 42, 336},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(echantillonsAvant(c.position, c.baseTemps), c.avant)
            << c.position << " % at baseTemps " << c.baseTemps;
        EXPECT_EQ(colonneDeclenchement(c.position, c.baseTemps), c.colonne)
            << c.position << " % at baseTemps " << c.baseTemps;
    }
}

// The window of 1400 candidates starts one past the samples drawn left of the trigger, and the
// trace starts that many samples before it, on either rule.
TEST(ChercheDebutTrace, MovesTheWindowWithThePosition)
{
    struct WindowCase {
        // Distance from avant to the crossing. Distances 1 to kTriggerWindow are inside the
        // window, and the four cases sit on either side of its two ends.
        std::int32_t crossingPastAvant;
        std::int32_t debutTrace;
        bool declenche;
    };
    const std::vector<WindowCase> cases = {
        {0, kTriggerWindow, false}, // left of the trigger's column
        {1, 1, true},
        {kTriggerWindow, kTriggerWindow, true},
        {kTriggerWindow + 1, kTriggerWindow, false},
    };
    for (std::int32_t base = kSlowestTimeBase; base <= kFastestTimeBase; ++base) {
        for (const std::int32_t position : {50, kPositionMax}) {
            const std::int32_t avant = echantillonsAvant(position, base);
            for (const WindowCase& c : cases) {
                // The stretch starts one sample early because the 20 is only the step up to the
                // 21, which is the crossing. On row 1 at 50 %, avant is 756: for a distance of 1
                // the 21 lies at index 757, and the trace starts at 757 - 756 = 1.
                const Frame frame = frameOf({{avant + c.crossingPastAvant - 1, {20, 21}}});
                // Taken by value so that the position can be set on it. The 21 equals the level
                // exactly, so both rules must find the same sample.
                for (Synchro synchro : {crossing(Front::Montant), exact(Front::Montant)}) {
                    synchro.position = position;
                    const DebutTrace debut = chercheDebutTrace(frame, 21, synchro, base);
                    // The last two cases expect the same start, one because the trigger is there
                    // and the other because there is none; only the check of declenche below tells
                    // them apart.
                    EXPECT_EQ(debut.debutTrace, c.debutTrace)
                        << "crossing at avant + " << c.crossingPastAvant << ", " << position
                        << " % at baseTemps " << base;
                    EXPECT_EQ(debut.declenche, c.declenche)
                        << "crossing at avant + " << c.crossingPastAvant << ", " << position
                        << " % at baseTemps " << base;
                }
            }
        }
    }
}

TEST(ChercheDebutTrace, StartsAtTheWindowsEndWhenNothingTriggersAtEveryPosition)
{
    // Flat at 64 and searched at level 100, so no sample ever reaches the level, whatever the
    // window.
    const Frame flat = frameOf({});
    for (std::int32_t base = kSlowestTimeBase; base <= kFastestTimeBase; ++base) {
        for (std::int32_t position = 0; position <= kPositionMax; ++position) {
            Synchro synchro = crossing(Front::Montant, kHysteresisMax);
            synchro.position = position;
            const DebutTrace debut = chercheDebutTrace(flat, 100, synchro, base);
            // Without a trigger the start is the window's length itself, with no samples taken off
            // for the position: still kTriggerWindow on row 1 at 50 %, where avant is 756.
            EXPECT_EQ(debut.debutTrace, kTriggerWindow) << position << " % at baseTemps " << base;
            EXPECT_FALSE(debut.declenche) << position << " % at baseTemps " << base;
        }
    }
}

const char* modeName(ModeSynchro mode)
{
    // There is no default label, so that a compiler with its switch warnings on can point out a
    // mode added without a name. The return after the switch serves a value that is none of the
    // enumerators.
    switch (mode) {
    case ModeSynchro::Auto:
        return "Auto";
    case ModeSynchro::Normal:
        return "Normal";
    case ModeSynchro::Monocoup:
        return "Monocoup";
    case ModeSynchro::Defilement:
        return "Defilement";
    }
    return "?";
}

// A forced frame counts as a triggered one: Normal and Monocoup wait only when both flags are
// false. Auto draws even then. Monocoup also freezes on the frame it draws, which Normal does not.
TEST(SuiteDeTrame, DrawsWaitsOrFreezesByTheMode)
{
    struct ModeCase {
        ModeSynchro mode;
        bool declenche;
        bool force;
        SuiteDeTrame expected;
    };
    constexpr SuiteDeTrame drawn{.affiche = true, .fige = false, .attente = false};
    // Nothing new is drawn while waiting, so affiche and attente are opposites in all three
    // outcomes; fige is what sets a single shot apart from an ordinary drawn frame.
    constexpr SuiteDeTrame waiting{.affiche = false, .fige = false, .attente = true};
    constexpr SuiteDeTrame frozen{.affiche = true, .fige = true, .attente = false};
    const std::vector<ModeCase> cases = {
        {ModeSynchro::Auto, false, false, drawn},
        {ModeSynchro::Auto, true, false, drawn},
        {ModeSynchro::Auto, false, true, drawn},
        {ModeSynchro::Normal, false, false, waiting},
        {ModeSynchro::Normal, true, false, drawn},
        {ModeSynchro::Normal, false, true, drawn},
        {ModeSynchro::Normal, true, true, drawn},
        {ModeSynchro::Monocoup, false, false, waiting},
        {ModeSynchro::Monocoup, true, false, frozen},
        {ModeSynchro::Monocoup, false, true, frozen},
        {ModeSynchro::Monocoup, true, true, frozen},
    };
    for (const ModeCase& c : cases) {
        const SuiteDeTrame suite = suiteDeTrame(c.mode, c.declenche, c.force);
        // Names the mode and the flags that are set, for instance "Normal, forced", since several
        // cases share a mode and the three checks below would otherwise not say which case failed.
        const std::string name = std::string(modeName(c.mode)) +
                                 (c.declenche ? ", triggered" : "") + (c.force ? ", forced" : "");
        EXPECT_EQ(suite.affiche, c.expected.affiche) << name;
        EXPECT_EQ(suite.fige, c.expected.fige) << name;
        EXPECT_EQ(suite.attente, c.expected.attente) << name;
    }
}

// The edge at start is checked where the user sees it, on the window's edge panel.
TEST(Front, TogglesWithItsArrowCaption)
{
    EXPECT_EQ(legendeFront(Front::Descendant), "i");
    EXPECT_EQ(legendeFront(Front::Montant), "h");
    EXPECT_EQ(basculeFront(Front::Descendant), Front::Montant);
    // Two toggles must lead back to the start. A function that answered Montant whatever it was
    // given would pass the line above and fail here.
    EXPECT_EQ(basculeFront(basculeFront(Front::Descendant)), Front::Descendant);
}

// The texts depend on the separators given, never on the C library's locale.
using NiveauEnVolts = testing::UnderCLocale;

// Runs once for each entry of kCLocales, with the same expected texts every time: a conversion
// that took its decimal sign from the C locale would fail under a locale that writes a comma.
TEST_P(NiveauEnVolts, ShowsTheLevelInVoltsWithTwoDecimals)
{
    // The decimal separator comes first, then the one between groups of three digits, here a
    // no-break space. It appears only from a thousand volts up, as in the two dragged levels.
    const NumberFormat french{",", "\u00A0"};
    const NumberFormat english{".", ","};
    struct VoltsCase {
        std::int32_t level;
        std::string french;
        std::string english;
    };
    // A level step is worth 0.04 V, so 25 steps make 1.00 and 128 make 5.12. The case of -1 checks
    // that the sign survives when the whole part is zero: "-0.04", where formatting the whole part
    // alone as an integer would lose it.
    const std::vector<VoltsCase> cases = {
        {0, "0,00", "0.00"},
        {1, "0,04", "0.04"},
        {25, "1,00", "1.00"},
        {128, "5,12", "5.12"},
        {129, "5,16", "5.16"},
        {-1, "-0,04", "-0.04"},
        {-125, "-5,00", "-5.00"},
        // Levels of drags far beyond the strip, whose fivefold does not fit 32 bits.
        {1'422'708'045, "56\u00A0908\u00A0321,80", "56,908,321.80"},
        {std::numeric_limits<std::int32_t>::min(), "-85\u00A0899\u00A0345,92", "-85,899,345.92"},
    };
    for (const VoltsCase& c : cases) {
        EXPECT_EQ(niveauEnVolts(c.level, french), c.french) << c.level;
        EXPECT_EQ(niveauEnVolts(c.level, english), c.english) << c.level;
    }
}

// The last argument builds each instance's name from its locale, so a failure tells which locale
// it came from; GoogleTest would otherwise number the instances. Names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Locales, NiveauEnVolts, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

} // namespace
} // namespace torvane
