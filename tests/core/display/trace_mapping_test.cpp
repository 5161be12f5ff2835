// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/display/trace_mapping.h"
#include "core/scope_state.h"

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

ScopeState defaultState()
{
    ScopeState state;
    state.resetToDefaults();
    return state;
}

TEST(TraceMappingTest, ColumnsOfEachTimeBase)
{
    struct Case {
        std::int32_t point;
        std::int32_t x[6]; // for baseTemps 1..6
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},
        {1, {0, 0, 1, 2, 4, 8}},
        {3, {0, 1, 3, 6, 12, 24}},
        {47, {11, 23, 47, 94, 188, 376}},
        {1511, {377, 755, 1511, 3022, 6044, 12088}},
        {1600, {400, 800, 1600, 3200, 6400, 12800}},
    };
    for (const TimeBase& row : kTimeBases) {
        ScopeState state = defaultState();
        state.baseTemps = row.baseTemps;
        state.zoom = row.zoom;
        const TraceMapping mapping(state);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "baseTemps " << row.baseTemps << ", point " << c.point);
            EXPECT_EQ(mapping.x(c.point), c.x[row.baseTemps - kSlowestTimeBase]);
        }
    }
}

// The point a column shows: the first of those drawn in it, or the last one left of it where the
// trace runs between points several columns apart.
TEST(TraceMappingTest, PointInEachColumn)
{
    for (const TimeBase& row : kTimeBases) {
        ScopeState state = defaultState();
        state.baseTemps = row.baseTemps;
        state.zoom = row.zoom;
        state.debutTrace = 700;
        const TraceMapping mapping(state);
        for (std::int32_t column = 0; column < kScreenPx; ++column) {
            SCOPED_TRACE(testing::Message()
                         << "baseTemps " << row.baseTemps << ", column " << column);
            const std::int32_t point = mapping.pointInColumn(column);
            EXPECT_LE(mapping.x(point), column);
            if (isExpanded(row.baseTemps)) {
                EXPECT_GT(mapping.x(point + 1), column);
            } else {
                EXPECT_EQ(mapping.x(point), column);
                EXPECT_TRUE(point == 0 || mapping.x(point - 1) < column);
            }
            EXPECT_EQ(mapping.sampleInColumn(column), 700 + point);
        }
    }
}

TEST(TraceMappingTest, FirstPointRightOfTheScreen)
{
    const std::int32_t expected[] = {1512, 756, 378, 189, 95, 48}; // for baseTemps 1..6
    for (const TimeBase& row : kTimeBases) {
        SCOPED_TRACE(row.baseTemps);
        ScopeState state = defaultState();
        state.baseTemps = row.baseTemps;
        state.zoom = row.zoom;
        const TraceMapping mapping(state);
        const std::int32_t first = mapping.firstPointFrom(kScreenPx);
        EXPECT_EQ(first, expected[row.baseTemps - kSlowestTimeBase]);
        EXPECT_GE(mapping.x(first), kScreenPx);
        EXPECT_LT(mapping.x(first - 1), kScreenPx);
        EXPECT_EQ(mapping.firstPointFrom(0), 0);
    }
}

TEST(TraceMappingTest, RowsOfSamples)
{
    struct Case {
        std::int32_t sample;
        std::int32_t calibre;
        std::int32_t positionZero;
        std::int32_t row;
    };
    const Case cases[] = {
        {0, 1, 189, 189},
        {1, 1, 189, 188},
        {2, 1, 189, 186},
        {64, 1, 189, 91},
        {128, 1, 189, -7},
        {128, 2, 189, 91},
        {128, 10, 189, 170},
        {127, 3, 95, 31},
        {100, 7, 283, 262},
        {1, 10, 283, 283},
        {128, 1, 283, 87},
        // Beyond the converter's range: both divisions truncate toward zero, and the product is a
        // signed 32-bit one that wraps.
        {-1, 1, 189, 190},
        {-129, 2, 189, 287},
        {129, 1, 189, -8},
        {1 << 30, 1, 189, 189},
        {10958014, 1, 189, 16775162},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << ", calibre " << c.calibre
                                        << ", positionZero " << c.positionZero);
        ScopeState state = defaultState();
        state.calibre = c.calibre;
        state.positionZero = c.positionZero;
        state.debutTrace = 1;
        state.echantillons[1] = c.sample;
        const TraceMapping mapping(state);
        EXPECT_EQ(mapping.row(c.sample), c.row);
        EXPECT_EQ(mapping.y(0), c.row);
    }
}

TEST(TraceMappingTest, PointDrawsTheSampleFromDebutTraceOn)
{
    ScopeState state = defaultState();
    state.debutTrace = 700;
    state.echantillons[699] = 1;
    state.echantillons[700] = 128;
    state.echantillons[705] = 64;
    state.echantillons[2300] = 2;
    const TraceMapping mapping(state);
    EXPECT_EQ(mapping.y(0), -7);
    EXPECT_EQ(mapping.y(5), 91);
    EXPECT_EQ(mapping.y(1600), 186);
}

TEST(TraceMappingTest, SampleIndexPastTheBufferReadsZero)
{
    ScopeState state = defaultState();
    state.echantillons.fill(64); // also the entries past the frame, to tell them from the default
    state.debutTrace = 1400;
    const TraceMapping mapping(state);
    EXPECT_EQ(mapping.y(1450), 91); // index 2850, the last entry
    EXPECT_EQ(mapping.y(1451), 189);
    EXPECT_EQ(mapping.y(1600), 189); // index 3000, the furthest a sweep reads
}

// fillColumns gives x(i) point for point, whatever the zoom: the ones of the time bases and ones
// past the range where its quick division holds.
TEST(TraceMappingTest, FilledColumnsAreThoseOfEachPoint)
{
    for (const std::int32_t baseTemps : {kLastCompressingTimeBase, kFastestTimeBase}) {
        for (const std::int32_t zoom : {1, 2, 3, 4, 8, 41, 42, 1000, INT_MAX, -3}) {
            for (const std::size_t points :
                 {std::size_t{0}, std::size_t{1}, std::size_t{379}, std::size_t{kTracePoints}}) {
                SCOPED_TRACE(testing::Message() << "baseTemps " << baseTemps << ", zoom " << zoom
                                                << ", points " << points);
                ScopeState state = defaultState();
                state.baseTemps = baseTemps;
                state.zoom = zoom;
                const TraceMapping mapping(state);
                std::vector<std::int32_t> columns(points, -1);
                mapping.fillColumns(columns);
                for (std::size_t i = 0; i < points; ++i) {
                    ASSERT_EQ(columns[i], mapping.x(static_cast<std::int32_t>(i))) << i;
                }
            }
        }
    }
}

// A frame holding every sample value 0..255, from which a quick row may come, and one stray
// sample at index 1000 unless `stray` is 0.
ScopeState frameOfEverySample(std::int32_t stray = 0)
{
    ScopeState state = defaultState();
    for (std::size_t s = 0; s < kSamplesPerFrame; ++s) {
        state.echantillons[s] = static_cast<std::int32_t>(s % 256);
    }
    if (stray != 0) {
        state.echantillons[1000] = stray;
    }
    return state;
}

void expectFilledRowsAreThoseOfEachPoint(const ScopeState& state)
{
    const TraceMapping mapping(state);
    std::array<std::int32_t, kTracePoints> rows{};
    mapping.fillRows(rows);
    for (std::int32_t i = 0; i < kTracePoints; ++i) {
        ASSERT_EQ(rows[static_cast<std::size_t>(i)], mapping.y(i)) << i;
    }
}

// fillRows gives y(i) point for point at every scale its quick rows hold for, and past it.
TEST(TraceMappingTest, FilledRowsAreThoseOfEachPointAtEveryScale)
{
    for (std::int32_t calibre = 1; calibre <= 300; ++calibre) {
        SCOPED_TRACE(testing::Message() << "calibre " << calibre);
        ScopeState state = frameOfEverySample();
        state.calibre = calibre;
        expectFilledRowsAreThoseOfEachPoint(state);
    }
}

// fillRows gives y(i) point for point also with stray samples that send the frame the slow way,
// with scales and positions that no control gives, and with starts that run past the buffer or
// lie outside it.
TEST(TraceMappingTest, FilledRowsAreThoseOfEachPointForAnyFrameAndSettings)
{
    for (const std::int32_t stray : {0, 256, 400, 511, -1, INT_MIN, 1 << 30}) {
        for (const std::int32_t calibre : {1, 10, 257, 258, -7, INT_MAX}) {
            for (const std::int32_t positionZero : {189, -50, INT_MAX}) {
                for (const std::int32_t debutTrace : {1, 1400, 2850, 2851, -5, INT_MIN}) {
                    SCOPED_TRACE(testing::Message() << "stray " << stray << ", calibre " << calibre
                                                    << ", positionZero " << positionZero
                                                    << ", debutTrace " << debutTrace);
                    ScopeState state = frameOfEverySample(stray);
                    state.calibre = calibre;
                    state.positionZero = positionZero;
                    state.debutTrace = debutTrace;
                    expectFilledRowsAreThoseOfEachPoint(state);
                }
            }
        }
    }
}

} // namespace
} // namespace torvane
