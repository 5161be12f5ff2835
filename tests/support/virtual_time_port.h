// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/acquisition.h"
#include "core/acquisition/converter_encoding.h"
#include "core/acquisition/port.h"
#include "core/acquisition/virtual_clock.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace torvane::testing {

// A converter on a virtual clock: every access takes accessNs of the clock's time, and each
// sample reads the value the signal gives for the time the sample's first access began, which is
// when the acquisition read the clock for it. It notes when each sample began, and refuses every
// access from the `refuseFrom`th on, counted from 0. With its time line kept, the clock is the
// port's own, as the simulated converter's is; otherwise the port runs in the time of a clock the
// program reads as well.
class VirtualTimePort final : public Port {
public:
    using Signal = std::function<std::int32_t(std::int64_t tNs)>;

    VirtualTimePort(VirtualClock& clock, std::int64_t accessNs, Signal signal = {},
                    bool keepsTimeLine = false)
        : clock_(clock)
        , accessNs_(accessNs)
        , signal_(std::move(signal))
        , keepsTimeLine_(keepsTimeLine)
    {}

    std::uint8_t read(std::uint16_t) override
    {
        pass();
        const int bit = static_cast<int>(reads_++ % kBitsPerSample) + 1;
        return serialDataStatus(value_, bit);
    }
    void write(std::uint16_t, std::uint8_t) override { pass(); }
    Clock* timeLine() override { return keepsTimeLine_ ? &clock_ : nullptr; }

    std::vector<std::int64_t> sampleStartsNs;
    long refuseFrom = std::numeric_limits<long>::max();

private:
    void pass()
    {
        if (accesses_ >= refuseFrom) {
            throw EPrivilege();
        }
        if (accesses_ % kAccessesPerSample == 0) {
            sampleStartsNs.push_back(clock_.nowNs());
            value_ = signal_ ? signal_(clock_.nowNs()) : kHighestValue;
        }
        ++accesses_;
        clock_.waitUntil(clock_.nowNs() + accessNs_);
    }

    VirtualClock& clock_;
    std::int64_t accessNs_;
    Signal signal_;
    bool keepsTimeLine_;
    long accesses_ = 0;
    long reads_ = 0;
    std::int32_t value_ = kHighestValue;
};

} // namespace torvane::testing
