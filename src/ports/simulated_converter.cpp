// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/simulated_converter.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace torvane {

namespace {

constexpr int kCodeBits = 7;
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

int conversionCode(double volts)
{
    const double steps = std::round(volts / kVoltsPerCode);
    // Written so that a NaN input, which compares false everywhere, lands on the lowest code.
    if (!(steps >= kLowestCode)) {
        return kLowestCode;
    }
    if (steps >= kHighestCode) {
        return kHighestCode;
    }
    return static_cast<int>(steps);
}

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
    const std::uint8_t serialData = lineHigh_ ? 0x00 : kSerialDataBit;
    return static_cast<std::uint8_t>(serialData | kUndrivenStatusBits);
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
        lineHigh_ = true;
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
    aheadNs_ += accessNs_;
    if (aheadNs_ >= kSleepAfter.count()) {
        // A wait that ends late counts as it is: the next access is issued after it.
        clock_->waitUntil(nowNs + aheadNs_);
        aheadNs_ = 0;
    }
    return issuedNs;
}

void SimulatedConverter::startConversion(std::int64_t timeNs)
{
    code_ = conversionCode(signal_.voltageAt(timeNs));
    conversionHeld_ = true;
    pulsesSinceConversion_ = 0;
    lineHigh_ = true;
}

void SimulatedConverter::clockFallingEdge()
{
    if (!conversionHeld_) {
        return;
    }
    ++pulsesSinceConversion_;
    if (pulsesSinceConversion_ > kCodeBits) {
        conversionHeld_ = false;
        lineHigh_ = true;
        return;
    }
    const int bit = kCodeBits - pulsesSinceConversion_;
    lineHigh_ = (((code_ - kLowestCode) >> bit) & 1) != 0;
}

} // namespace torvane
