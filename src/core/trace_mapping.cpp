#include "core/trace_mapping.h"

#include <algorithm>
#include <limits>

namespace torvane {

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
