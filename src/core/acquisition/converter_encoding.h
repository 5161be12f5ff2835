// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"
#include "core/frame_units.h"

#include <cstdint>

namespace torvane {

// How a sample crosses the serial line: the converter shows seven bits a sample on the status
// register, read one after another, whose sum the acquisition takes from 128. The converter and
// the ports that stand in for it encode here what readSample decodes.
inline constexpr int kBitsPerSample = 7;
static_assert(kHighestValue == std::int32_t{1} << kBitsPerSample,
              "the highest value is the sample of an all-zero sum");

// The serial data bit of the status byte the converter shows for bit k (1..7, in the order the
// acquisition reads them, most significant first) of a sample of value 1..128: kSerialDataBit
// where 128 minus the value has a 1 there, no bit set elsewhere.
constexpr std::uint8_t serialDataStatus(std::int32_t value, int k)
{
    const std::int32_t sum = kHighestValue - value;
    return ((sum >> (kBitsPerSample - k)) & 1) != 0 ? kSerialDataBit : std::uint8_t{0x00};
}

} // namespace torvane
