// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/acquisition.h"

#include "core/acquisition/converter_encoding.h"
#include "core/frame_units.h"

namespace torvane {

namespace {

constexpr std::uint8_t kLinesLow = 0x00;

void clockPulse(Port& port)
{
    ecrirePort(port, kDataRegister, kClockLine);
    ecrirePort(port, kDataRegister, kLinesLow);
}

} // namespace

std::int32_t countdownLength(std::int32_t spinValue)
{
    const auto sum =
        static_cast<std::uint32_t>(spinValue) + static_cast<std::uint32_t>(kCountdownBaseSteps);
    return static_cast<std::int32_t>(sum);
}

void countdown(std::int32_t n)
{
    for (std::int32_t remaining = n; remaining > 0; --remaining) {
        // The counter passes through a register the compiler must assume is changed here, so it
        // can neither fold the loop nor skip steps.
        __asm__ __volatile__("" : "+r"(remaining));
    }
}

std::int32_t readSample(Port& port, std::int32_t countdownSteps)
{
    ecrirePort(port, kDataRegister, kLinesLow);
    ecrirePort(port, kDataRegister, kStartLine);
    countdown(countdownSteps);
    ecrirePort(port, kDataRegister, kLinesLow);
    clockPulse(port);

    std::int32_t sum = 0;
    for (int k = 1; k <= kBitsPerSample; ++k) {
        if ((lirePort(port, kStatusRegister) & kSerialDataBit) != 0) {
            sum += std::int32_t{1} << (kBitsPerSample - k);
        }
        clockPulse(port);
    }
    return kHighestValue - sum;
}

void acquireFrame(Port& port, std::int32_t spinValue, SampleBuffer& echantillons)
{
    const std::int32_t steps = countdownLength(spinValue);
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        echantillons[static_cast<std::size_t>(i)] = readSample(port, steps);
    }
}

} // namespace torvane
