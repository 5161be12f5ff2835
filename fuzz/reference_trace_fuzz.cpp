// SPDX-License-Identifier: GPL-3.0-or-later
// Any file opened as a reference trace, CSV or ZIP archive: a frame of values in 1..128 (then 0s)
// or a refusal that says why, never both, never a crash or undefined behaviour.
#include "core/files/reference_trace.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const torvane::FrameReading read = torvane::readReferenceTrace(bytes);
    require(read.samples.has_value() == read.refusal.empty());
    if (!read.samples) {
        return 0;
    }
    // The values a frame holds, then the zeros past the file's last sample.
    bool ended = false;
    for (const std::int32_t value : *read.samples) {
        ended = ended || value == 0;
        require(ended ? value == 0 : value >= 1 && value <= 128);
    }
    require((*read.samples)[0] != 0);
    return 0;
}
