// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/simulated_converter.h"

#include "core/acquisition/converter_encoding.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace torvane {

namespace {

constexpr std::uint8_t kUndrivenStatusBits = 0x7F;

bool fell(std::uint8_t before, std::uint8_t after, std::uint8_t line)
{
    return (before & line) != 0 && (after & line) == 0;
}

bool rose(std::uint8_t before, std::uint8_t after, std::uint8_t line)
{
    return (before & line) == 0 && (after & line) != 0;
}

} // namespace

SimulatedConverter::SimulatedConverter(const SignalSettings& signal,
                                       std::chrono::nanoseconds accessTime,
                                       std::unique_ptr<Clock> clock)
    : signal_(signal)
    , accessNs_(accessTime.count())
    , clock_(std::move(clock))
{}

std::uint8_t SimulatedConverter::read(std::uint16_t address)
{
    if (address != kStatusRegister) {
        throw std::logic_error("the simulated converter is read only at the status register");
    }
    beginAccess();
    return static_cast<std::uint8_t>(shownBit_ | kUndrivenStatusBits);
}

void SimulatedConverter::write(std::uint16_t address, std::uint8_t value)
{
    if (address != kDataRegister) {
        throw std::logic_error("the simulated converter is written only at the data register");
    }
    const std::int64_t timeNs = beginAccess();
    const std::uint8_t before = dataLines_;
    dataLines_ = value;
    if (rose(before, value, kStartLine)) {
        conversionHeld_ = false;
        shownBit_ = kLineAtRest;
    } else if (fell(before, value, kStartLine)) {
        startConversion(timeNs);
    }
    if (fell(before, value, kClockLine)) {
        clockFallingEdge();
    }
}

std::int64_t SimulatedConverter::beginAccess()
{
    // The clock has moved on by whatever happened since the last access; the converter's time
    // lies ahead of it by the access time it has not waited out yet.
    const std::int64_t nowNs = clock_->nowNs();
    const std::int64_t issuedNs = nowNs + aheadNs_;
    lead(nowNs, accessNs_);
    return issuedNs;
}

void SimulatedConverter::lead(std::int64_t nowNs, std::int64_t ns)
{
    aheadNs_ += ns;
    if (aheadNs_ < kSleepAfter.count()) {
        return;
    }
    const std::int64_t converterNs = nowNs + aheadNs_;
    clock_->sleepUntil(converterNs - kLeadKept.count());
    // A sleep that ends past the converter's time counts as it is: the next access is issued
    // after it.
    aheadNs_ = std::max<std::int64_t>(0, converterNs - clock_->nowNs());
}

std::int64_t SimulatedConverter::TimeLine::nowNs()
{
    return converter_.clock_->nowNs() + converter_.aheadNs_;
}

void SimulatedConverter::TimeLine::waitUntil(std::int64_t deadlineNs)
{
    const std::int64_t clockNs = converter_.clock_->nowNs();
    const std::int64_t converterNs = clockNs + converter_.aheadNs_;
    if (deadlineNs > converterNs) {
        converter_.lead(clockNs, deadlineNs - converterNs);
    }
}

void SimulatedConverter::startConversion(std::int64_t timeNs)
{
    code_ = valueOfVolts(signal_.voltageAt(timeNs));
    conversionHeld_ = true;
    pulsesSinceConversion_ = 0;
    shownBit_ = kLineAtRest;
}

void SimulatedConverter::clockFallingEdge()
{
    if (!conversionHeld_) {
        return;
    }
    ++pulsesSinceConversion_;
    if (pulsesSinceConversion_ > kBitsPerSample) {
        conversionHeld_ = false;
        shownBit_ = kLineAtRest;
        return;
    }
    shownBit_ = serialDataStatus(code_, pulsesSinceConversion_);
}

} // namespace torvane
