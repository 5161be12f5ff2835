#include "core/trace_mapping.h"

#include "core/time_base.h"

namespace torvane {

TraceMapping::TraceMapping(const ScopeState& state)
    : samples_(state.echantillons)
    , debutTrace_(state.debutTrace)
    , zoom_(state.zoom)
    , spreads_(isExpanded(state.baseTemps))
    , positionZero_(state.positionZero)
    , calibre_(state.calibre) {
    for (std::int32_t sample = 0; sample <= kFullScaleSample; ++sample) {
        rows_[static_cast<std::size_t>(sample)] = computeRow(sample);
    }
}

std::int32_t TraceMapping::computeRow(std::int32_t sample) const {
    // The product is a signed 32-bit one: it wraps as such for samples no converter gives.
    const auto scaled = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample) *
                                                  static_cast<std::uint32_t>(kFullScaleRisePx));
    const std::int32_t rise = scaled / kFullScaleSample / calibre_;
    return static_cast<std::int32_t>(std::int64_t{positionZero_} - rise);
}

} // namespace torvane
