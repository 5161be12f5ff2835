#pragma once

#include "core/scope_state.h"

#include <array>
#include <cstdint>

namespace torvane {

// A full-scale sample of 128 units rises 196 pixels above positionZero at one volt per division.
inline constexpr std::int32_t kFullScaleSample = 128;
inline constexpr std::int32_t kFullScaleRisePx = 196;

// Where point i of a trace lands on the screen. The settings are taken when the mapping is made:
// no handler runs during a drawing pass, so they cannot change while one mapping is in use.
class TraceMapping {
public:
    explicit TraceMapping(const ScopeState& state);

    // Column of point i: i × zoom on the fast time bases, i div zoom on the others.
    std::int32_t x(std::int32_t i) const {
        const auto point = static_cast<std::uint32_t>(i);
        return spreads_ ? static_cast<std::int32_t>(point * static_cast<std::uint32_t>(zoom_))
                        : i / zoom_;
    }

    // Row of point i, drawn from sample debutTrace + i: positionZero − ((s × 196) div 128) div
    // calibre. An index past the end of echantillons reads 0, like the entries no frame fills.
    std::int32_t y(std::int32_t i) const {
        const std::uint32_t index =
            static_cast<std::uint32_t>(debutTrace_) + static_cast<std::uint32_t>(i);
        return row(index < samples_.size() ? samples_[index] : 0);
    }

    // The row of one sample value with this mapping's position and scale.
    std::int32_t row(std::int32_t sample) const {
        const auto value = static_cast<std::uint32_t>(sample);
        return value < rows_.size() ? rows_[value] : computeRow(sample);
    }

private:
    std::int32_t computeRow(std::int32_t sample) const;

    const decltype(ScopeState::echantillons)& samples_;
    std::int32_t debutTrace_;
    std::int32_t zoom_;
    bool spreads_;
    std::int32_t positionZero_;
    std::int32_t calibre_;
    // Acquired samples only take the values 0..128, so their rows are worked out once per mapping
    // instead of dividing by calibre at every point.
    std::array<std::int32_t, kFullScaleSample + 1> rows_{};
};

} // namespace torvane
