// SPDX-License-Identifier: GPL-3.0-or-later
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
    int first;
    std::vector<std::int32_t> samples;
};

constexpr std::int32_t kFlat = 64;
constexpr std::int32_t kDefaultTimeBase = 3;

Synchro exact(Front front)
{
    return {.front = front, .regle = Regle::EgaliteStricte};
}

Frame frameOf(const std::vector<Stretch>& stretches)
{
    Frame frame;
    frame.fill(kFlat);
    for (const Stretch& stretch : stretches) {
        for (std::size_t k = 0; k < stretch.samples.size(); ++k) {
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
    std::int32_t expected;
};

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
        std::size_t given;
        std::int32_t level;
        Front front;
        std::optional<std::int32_t> expected;
    };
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
        const auto given = std::span<const std::int32_t>(c.frame).first(c.given);
        EXPECT_EQ(chercheDeclenchement(given, c.level, exact(c.front)), c.expected) << c.name;
    }
    // A whole frame's search is the same one with no match counted as 1400.
    EXPECT_EQ(chercheDebutTrace(endsLow, 0, exact(Front::Descendant), kDefaultTimeBase).debutTrace,
              200);
}

// The edge at start is checked where the user sees it, on the window's edge panel.
TEST(Front, TogglesWithItsArrowCaption)
{
    EXPECT_EQ(legendeFront(Front::Descendant), "i");
    EXPECT_EQ(legendeFront(Front::Montant), "h");
    EXPECT_EQ(basculeFront(Front::Descendant), Front::Montant);
    EXPECT_EQ(basculeFront(basculeFront(Front::Descendant)), Front::Descendant);
}

// The texts depend on the separators given, never on the C library's locale.
using NiveauEnVolts = testing::UnderCLocale;

TEST_P(NiveauEnVolts, ShowsTheLevelInVoltsWithTwoDecimals)
{
    const NumberFormat french{",", "\u00A0"};
    const NumberFormat english{".", ","};
    struct VoltsCase {
        std::int32_t level;
        std::string french;
        std::string english;
    };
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

INSTANTIATE_TEST_SUITE_P(Locales, NiveauEnVolts, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

} // namespace
} // namespace torvane
