// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/roll_csv.h"

#include "core/files/frame_csv.h"
#include "core/text/plain_number.h"
#include "core/time_units.h"

#include <cstddef>
#include <cstdint>

namespace torvane {

namespace {

// A sample takes 26 µs or more: the microsecond tells each from the next.
constexpr int kTimeDecimals = 3;
// Each line, "4194303,99999.999,128,5.12\n", in fewer bytes than this.
constexpr std::size_t kLineBytes = 32;

} // namespace

std::string rollCsv(const std::vector<EchantillonDate>& samples)
{
    std::string csv = frameCsvHeader(FrameColumn::Without);
    csv.reserve(csv.size() + samples.size() * kLineBytes);
    const std::int64_t oldestNs = samples.empty() ? 0 : samples.front().tNs;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const EchantillonDate& sample = samples[i];
        appendSampleLine(
            csv, static_cast<std::int64_t>(i),
            fixedPoint((sample.tNs - oldestNs + kNsPerUs / 2) / kNsPerUs, kTimeDecimals),
            sample.valeur);
    }
    return csv;
}

} // namespace torvane
