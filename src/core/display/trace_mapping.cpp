// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/trace_mapping.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace torvane {

namespace {

// floor(n × numerator / denominator) for a small non-negative n as one product and a shift,
// which vectorises where a division does not: (n × factor) >> kShift with factor the fraction
// scaled by 2^kShift and rounded up. The rounding adds at most (denominator − 1) / denominator
// to the factor, which moves no quotient while n × (denominator − 1) < 2^kShift. Unsigned, so
// that the product for an n out of range wraps instead of overflowing.
template <unsigned kShift>
class ScaledFraction {
public:
    ScaledFraction(std::uint64_t numerator, std::uint64_t denominator)
        : denominator_(denominator)
        , factor_(((numerator << kShift) + denominator - 1) / denominator)
    {}

    // Whether apply is exact for every n from 0 to largest.
    bool exactUpTo(std::uint64_t largest) const
    {
        return largest * (denominator_ - 1) < (std::uint64_t{1} << kShift) &&
               largest * factor_ <= std::numeric_limits<std::uint32_t>::max();
    }

    std::uint32_t apply(std::uint32_t n) const
    {
        return (n * static_cast<std::uint32_t>(factor_)) >> kShift;
    }

private:
    std::uint64_t denominator_;
    std::uint64_t factor_;
};

// Samples of 0..255, those without a bit above the eighth, take the quick way to their row;
// a converter gives 1..128. Their rise, s × 196 div 128 div calibre, is s × 196 div (128 ×
// calibre): nested floor divisions of non-negative numbers are one floor division. A scale of
// 2^23 keeps 255 × factor within 32 bits at calibre 1 and the quotients exact up to calibre 257.
constexpr std::uint32_t kQuickSampleBits = 0xFFU;
using RiseFraction = ScaledFraction<23>;
// Columns, i div zoom for the points of a trace: 2^16 keeps 1600 × factor within 32 bits at
// zoom 1 and the quotients exact up to zoom 41.
using ColumnFraction = ScaledFraction<16>;

} // namespace

void TraceMapping::fillColumns(std::span<std::int32_t> columns) const
{
    if (!spreads_ && zoom_ > 0 && !columns.empty()) {
        const ColumnFraction perZoom(1, static_cast<std::uint32_t>(zoom_));
        if (perZoom.exactUpTo(columns.size() - 1)) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                columns[i] =
                    static_cast<std::int32_t>(perZoom.apply(static_cast<std::uint32_t>(i)));
            }
            return;
        }
    }
    // A product, or a zoom that no time base has.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i] = x(static_cast<std::int32_t>(i));
    }
}

void TraceMapping::fillRows(std::span<std::int32_t> rows) const
{
    const auto first = static_cast<std::uint32_t>(debutTrace_);
    if (first >= samples_.size()) {
        // A debutTrace that no trigger search gives: let y sort out every index.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i] = y(static_cast<std::int32_t>(i));
        }
        return;
    }
    const std::size_t inBuffer = std::min(rows.size(), samples_.size() - first);
    fillRowsFromBuffer(first, rows.first(inBuffer));
    std::fill(rows.begin() + static_cast<std::ptrdiff_t>(inBuffer), rows.end(), row(0));
}

void TraceMapping::fillRowsFromBuffer(std::size_t first, std::span<std::int32_t> rows) const
{
    const std::int32_t* const samples = samples_.data() + first;
    if (calibre_ > 0) {
        const RiseFraction rise(kFullScaleRisePx, std::uint64_t{kHighestValue} *
                                                      static_cast<std::uint32_t>(calibre_));
        if (rise.exactUpTo(kQuickSampleBits)) {
            // Every row is worked out the quick way, and all are redone below if a sample proves
            // out of its range: one test for the frame instead of one per point.
            std::uint32_t strayBits = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const auto sample = static_cast<std::uint32_t>(samples[i]);
                strayBits |= sample & ~kQuickSampleBits;
                rows[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(positionZero_) -
                                                    rise.apply(sample));
            }
            if (strayBits == 0) {
                return;
            }
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = row(samples[i]);
    }
}

std::int32_t TraceMapping::firstPointFrom(std::int32_t column) const
{
    if (zoom_ <= 0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (column <= 0) {
        return 0;
    }
    const std::int64_t zoom = zoom_;
    const std::int64_t first = spreads_ ? (column + zoom - 1) / zoom : column * zoom;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(first, std::numeric_limits<std::int32_t>::max()));
}

} // namespace torvane
