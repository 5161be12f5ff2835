// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/time_base.h"
#include "core/scope_state.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace torvane {

// A full-scale sample of 128 units rises 196 pixels above positionZero at one volt per division.
inline constexpr std::int32_t kFullScaleRisePx = 196;

// Where point i of a trace lands on the screen. The settings are taken when the mapping is made
// (the samples are read in place): no handler runs during a drawing pass, so they cannot change
// while one mapping is in use.
class TraceMapping {
public:
    explicit TraceMapping(const ScopeState& state)
        : samples_(state.echantillons)
        , debutTrace_(state.debutTrace)
        , zoom_(state.zoom)
        , spreads_(isExpanded(state.baseTemps))
        , positionZero_(state.positionZero)
        , calibre_(state.calibre)
    {}

    // Column of point i: i × zoom on the fast time bases, i div zoom on the others.
    std::int32_t x(std::int32_t i) const
    {
        const auto point = static_cast<std::uint32_t>(i);
        return spreads_ ? static_cast<std::int32_t>(point * static_cast<std::uint32_t>(zoom_))
                        : i / zoom_;
    }

    // x(i) into columns[i] for every entry, without a division per point.
    void fillColumns(std::span<std::int32_t> columns) const;

    // The first point whose column is `column` or more. Columns never decrease along a trace, so
    // every later point lies there too. With a zoom below 1, which no time base has, they do not
    // grow and the answer is the largest int32.
    std::int32_t firstPointFrom(std::int32_t column) const;

    // The point the trace draws in column `column` (0 or more): the first of the zoom points that
    // share it on the slow time bases; on the fast ones, where the trace runs between points
    // zoom columns apart, the point at or left of it.
    std::int32_t pointInColumn(std::int32_t column) const
    {
        return spreads_ ? column / zoom_ : column * zoom_;
    }

    // The index into echantillons of the sample that point pointInColumn(column) draws.
    std::int64_t sampleInColumn(std::int32_t column) const
    {
        return std::int64_t{debutTrace_} + pointInColumn(column);
    }

    // Row of point i, drawn from sample debutTrace + i: positionZero − ((s × 196) div 128) div
    // calibre. An index past the end of echantillons reads 0, like the entries no frame fills.
    std::int32_t y(std::int32_t i) const
    {
        const std::uint32_t index =
            static_cast<std::uint32_t>(debutTrace_) + static_cast<std::uint32_t>(i);
        return row(index < samples_.size() ? samples_[index] : 0);
    }

    // y(i) into rows[i] for every entry, without a division or an index test per point.
    void fillRows(std::span<std::int32_t> rows) const;

    // The row of one sample value with this mapping's position and scale.
    std::int32_t row(std::int32_t sample) const
    {
        // The product is a signed 32-bit one: it wraps as such for samples no converter gives.
        const auto scaled = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample) *
                                                      static_cast<std::uint32_t>(kFullScaleRisePx));
        const std::int32_t rise = scaled / kHighestValue / calibre_;
        return static_cast<std::int32_t>(std::int64_t{positionZero_} - rise);
    }

private:
    // The rows of the samples in the buffer from index `first` on, one per entry of rows.
    void fillRowsFromBuffer(std::size_t first, std::span<std::int32_t> rows) const;

    const decltype(ScopeState::echantillons)& samples_;
    std::int32_t debutTrace_;
    std::int32_t zoom_;
    bool spreads_;
    std::int32_t positionZero_;
    std::int32_t calibre_;
};

} // namespace torvane
