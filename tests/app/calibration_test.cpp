// SPDX-License-Identifier: GPL-3.0-or-later
// --calibrate on the real window and the simulated converter: at 1 µs an access the program finds
// a value of SpinEdit1 within 1 % of 2/38 ms a sample, shows it, says it once and leaves the spin
// edit to the user; at 3 µs an access no value can reach it, and the spin edit stays at the
// fastest setting.
#include "app/spin_edit.h"
#include "app/tform1.h"
#include "core/acquisition.h"
#include "core/sample_interval_calibration.h"
#include "core/scope_state.h"
#include "ports/monotonic_clock.h"
#include "ports/simulated_converter.h"
#include "support/french_settings.h"

#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace torvane {
namespace {

struct CalibrationCase {
    const char* name;
    std::chrono::nanoseconds accessTime;
    std::regex said; // the one line the calibration prints
    bool reachable;
};

class Calibration : public ::testing::TestWithParam<CalibrationCase> {
protected:
    testing::FrenchSettings settings;
};

// The simulated converter, counting the frames sampled: seven status reads a sample.
class CountingPort final : public Port {
public:
    explicit CountingPort(std::chrono::nanoseconds accessTime)
        : converter_({}, accessTime, std::make_unique<MonotonicClock>())
    {}
    std::uint8_t read(std::uint16_t address) override
    {
        ++reads_;
        return converter_.read(address);
    }
    void write(std::uint16_t address, std::uint8_t value) override
    {
        converter_.write(address, value);
    }
    long framesSampled() const { return reads_ / (7L * kSamplesPerFrame); }

private:
    SimulatedConverter converter_;
    long reads_ = 0;
};

TEST_P(Calibration, SetsTheSpinEditAndSaysSoOnce)
{
    CountingPort port(GetParam().accessTime);
    TForm1 form(port, {.calibrate = true});
    ASSERT_TRUE(form.calibrating());
    // Frames go on after the calibration: the user's value must hold for them.
    constexpr std::int32_t kUsersValue = 1230;
    long framesAtEnd = -1;
    std::int32_t found = 0;
    bool timedOut = false;
    ::testing::internal::CaptureStderr();
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (!form.displayLoopStarted() || form.calibrating())
            return;
        if (framesAtEnd < 0) {
            found = form.SpinEdit1->value();
            form.SpinEdit1->setValue(kUsersValue);
            framesAtEnd = port.framesSampled();
        }
        if (port.framesSampled() >= framesAtEnd + 2)
            form.close();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        timedOut = true;
        form.close();
    });
    form.showCentred();
    poller.start(0);
    deadline.start(std::chrono::seconds(60));
    const int status = QApplication::exec();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    ASSERT_FALSE(timedOut) << "the calibration did not end: " << printed;
    EXPECT_EQ(status, 0);
    std::smatch line;
    ASSERT_TRUE(std::regex_search(printed, line, GetParam().said)) << printed;
    EXPECT_EQ(printed, line.str()) << "not one line, once";
    EXPECT_EQ(std::stoi(line[1].str()), found) << "the value said is not the one shown";
    const double usPerSample = std::stod(line[2].str());
    if (GetParam().reachable) {
        EXPECT_NEAR(usPerSample, kPresumedUsPerSample, 0.01 * kPresumedUsPerSample);
        EXPECT_GT(countdownLength(found), 0);
    } else {
        EXPECT_GT(usPerSample, 1.01 * kPresumedUsPerSample);
        EXPECT_EQ(found, kFastestSpinValue);
    }
    EXPECT_EQ(form.SpinEdit1->value(), kUsersValue) << "the calibration went on changing it";
}

INSTANTIATE_TEST_SUITE_P(
    AccessTimes, Calibration,
    ::testing::Values(
        CalibrationCase{"Reachable", std::chrono::microseconds(1),
                        std::regex("torvane: calibrated: SpinEdit (-?[0-9]+), ([0-9]+\\.[0-9]{2}) "
                                   "us per sample\n"),
                        true},
        CalibrationCase{"TooSlow", std::chrono::microseconds(3),
                        std::regex("torvane: calibration: the port is too slow for 52.63 us per "
                                   "sample even with no countdown: SpinEdit (-?[0-9]+), "
                                   "([0-9]+\\.[0-9]{2}) us per sample\n"),
                        false}),
    [](const ::testing::TestParamInfo<CalibrationCase>& c) { return std::string(c.param.name); });

} // namespace
} // namespace torvane
