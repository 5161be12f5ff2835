// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/clock.h"
#include "core/acquisition/port.h"
#include "core/frame_units.h"
#include "ports/signal_generator.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace torvane {

// The converter's full scale: the volts its highest value stands for.
inline constexpr double kFullScaleV = kHighestValue * kVoltsPerStep; // 5.12 V

// The default time one port access takes, within the one to two microseconds of a real printer
// port: a sample's 26 accesses and the countdown of SpinEdit1 at 0 take about 39.3 µs, which
// leaves room to spare in the 2/38 ms the samples are paced at.
inline constexpr std::chrono::nanoseconds kDefaultAccessTime = std::chrono::nanoseconds{1'500};

// How far the simulated converter's time may run ahead of the clock before it sleeps, and how
// far ahead it stays when it sleeps: each sleep lasts a millisecond or more, long enough to leave
// the processor idle, and the kernel may wake the converter up to a millisecond late without
// holding up its time.
inline constexpr std::chrono::nanoseconds kSleepAfter = std::chrono::milliseconds{2};
inline constexpr std::chrono::nanoseconds kLeadKept = std::chrono::milliseconds{1};

// A serial converter on the printer port, watching the lines the program drives. The fall of the
// start line (data bit 7) takes a conversion of the input at that moment and holds its code s;
// after the falling edge of clock pulse k = 1..7 (data bit 0) the converter's data line carries
// bit 7 - k of s - 1, most significant first. The port shows that line inverted on status bit 7,
// so the program reads back exactly s: the status bit is serialDataStatus(s, k). The line rests
// high whenever no bit is presented (the start line high, before the first clock pulse, after the
// seventh, or with no conversion held), so reads out of protocol order give status bit 7 clear. The
// converter drives no other status input: bits 0..6 read 1, as pulled-up inputs do.
//
// The converter's time follows the clock, as a real port's does. An access begins when the
// program issues it and lasts accessTime; everything between two accesses counts as it passes on
// the clock, the program's own work, the converter's reading of the clock and any time the process
// is held up alike, so a stall of d makes the frame d longer and the input d further on. The
// access times are not waited out one by one: they add up to a lead of the converter's time over
// the clock, which the converter sleeps off down to kLeadKept once it reaches kSleepAfter, so
// that a frame keeps the processor mostly idle. A sleep that ends past the converter's time holds
// the converter up as a stall does.
//
// Its time line, the clock plus the access time not yet waited out, is the time on which it
// takes its conversions: frames are timed and paced on it. A wait on it adds to that lead as an
// access does, so that the samples fall on the grid of the converter's time however the lead
// stands, and pacing takes no more processor than the accesses do.
class SimulatedConverter final : public Port {
public:
    SimulatedConverter(const SignalSettings& signal, std::chrono::nanoseconds accessTime,
                       std::unique_ptr<Clock> clock);

    // The status register only; any other address is a programming error (std::logic_error).
    std::uint8_t read(std::uint16_t address) override;
    // The data register only; any other address is a programming error (std::logic_error).
    void write(std::uint16_t address, std::uint8_t value) override;
    Clock* timeLine() override { return &timeLine_; }

private:
    class TimeLine final : public Clock {
    public:
        explicit TimeLine(SimulatedConverter& converter)
            : converter_(converter)
        {}
        std::int64_t nowNs() override;
        void waitUntil(std::int64_t deadlineNs) override;
        void sleepUntil(std::int64_t deadlineNs) override { waitUntil(deadlineNs); }

    private:
        SimulatedConverter& converter_;
    };

    std::int64_t beginAccess(); // the time the access was issued on the converter's time line
    // Moves the converter's time ns further ahead of the clock, which reads nowNs, and sleeps
    // the lead off down to kLeadKept once it reaches kSleepAfter.
    void lead(std::int64_t nowNs, std::int64_t ns);
    void startConversion(std::int64_t timeNs);
    void clockFallingEdge();

    static constexpr std::uint8_t kLineAtRest = 0x00; // status bit 7 clear: the line high

    SignalGenerator signal_;
    std::int64_t accessNs_;
    std::unique_ptr<Clock> clock_;
    TimeLine timeLine_{*this};
    std::int64_t aheadNs_ = 0; // the access time not yet waited out: the converter's lead
    std::uint8_t dataLines_ = 0x00;
    bool conversionHeld_ = false;
    int code_ = kLowestValue;
    int pulsesSinceConversion_ = 0;
    std::uint8_t shownBit_ = kLineAtRest; // status bit 7 as the port shows the line
};

} // namespace torvane
