// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/roll_session.h"

#include "core/files/sigrok_session.h"
#include "core/frame_units.h"
#include "core/time_units.h"

#include <algorithm>

namespace torvane {

// Turns a roll's dated samples into a sigrok session: the times give one average rate, and the
// values go out in order without them.
std::int64_t rollSamplerateHz(const std::vector<EchantillonDate>& samples)
{
    const std::int64_t spanNs = samples.empty() ? 0 : samples.back().tNs - samples.front().tNs;
    if (samples.size() < 2 || spanNs <= 0) {
        return kSamplesPerSecond;
    }
    // (count − 1) × 10^9 / span rounded, in whole numbers: 4 Mi samples × 2 × 10^9 stays far
    // below 2^63.
    const auto intervals = static_cast<std::int64_t>(samples.size()) - 1;
    // Both terms are doubled so that half the span stays whole: 3 samples over 105,000 ns give
    // (4,000,000,000 + 105,000) / 210,000, which is 19,048 Hz.
    return std::max<std::int64_t>(1, (2 * intervals * kNsPerS + spanNs) / (2 * spanNs));
}

std::string rollSigrokSession(const std::vector<EchantillonDate>& samples)
{
    std::vector<std::int32_t> values;
    values.reserve(samples.size());
    for (const EchantillonDate& sample : samples) {
        values.push_back(sample.valeur);
    }
    return sigrokSession(values, rollSamplerateHz(samples));
}

} // namespace torvane
