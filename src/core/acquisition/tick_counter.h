// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

namespace torvane {

// A 32-bit millisecond counter that wraps, like the system tick count the pause between frames
// is measured with. Only differences of two readings mean anything.
inline std::uint32_t tickCount()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    return static_cast<std::uint32_t>(ms);
}

// Milliseconds from start to now: the 32-bit wrapping difference read as a signed number, so it
// stays right across the counter's wrap-around.
constexpr std::int32_t tickDifference(std::uint32_t start, std::uint32_t now)
{
    return static_cast<std::int32_t>(now - start);
}

// Whether a wait of ms milliseconds begun at tick start is over at tick now.
constexpr bool tickWaitOver(std::uint32_t start, std::uint32_t now, std::int32_t ms)
{
    return tickDifference(start, now) >= ms;
}

} // namespace torvane
