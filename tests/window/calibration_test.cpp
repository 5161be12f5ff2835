// SPDX-License-Identifier: GPL-3.0-or-later
// --calibrate on the real window and the simulated converter: at 1 µs an access the program finds
// a value of SpinEdit1 within 1 % of 2/38 ms a sample, shows it, says it once and leaves the spin
// edit to the user; at 3 µs an access no value can reach it, and the spin edit stays at the
// fastest setting.
#include "core/acquisition.h"
#include "core/sample_interval_calibration.h"
#include "core/scope_state.h"
#include "ports/monotonic_clock.h"
#include "ports/simulated_converter.h"
#include "support/french_settings.h"
#include "widgets/spin_edit.h"
#include "window/tform1.h"

#include <chrono>
#include <memory>
#include <string>

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace torvane {
namespace {

struct CalibrationCase {
    const char* name;
    std::chrono::nanoseconds accessTime;
    const char* said; // the one line the calibration prints, as a pattern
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

// One run of the window with --calibrate, until two frames after the calibration has ended.
struct CalibrationRun {
    bool timedOut = false;
    int status = -1;
    std::string printed;        // standard error
    std::int32_t found = 0;     // SpinEdit1 once the calibration ended
    std::int32_t heldAfter = 0; // SpinEdit1 two frames after the user set kUsersValue
};

// Frames go on after the calibration: the user's value must hold for them.
constexpr std::int32_t kUsersValue = 1230;

CalibrationRun runCalibration(std::chrono::nanoseconds accessTime)
{
    CountingPort port(accessTime);
    TForm1 form(port, {.calibrate = true});
    EXPECT_TRUE(form.calibrating());
    CalibrationRun run;
    long framesAtEnd = -1;
    ::testing::internal::CaptureStderr();
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (!form.displayLoopStarted() || form.calibrating())
            return;
        if (framesAtEnd < 0) {
            run.found = form.SpinEdit1->value();
            form.SpinEdit1->setValue(kUsersValue);
            framesAtEnd = port.framesSampled();
        }
        if (port.framesSampled() >= framesAtEnd + 2)
            form.close();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        run.timedOut = true;
        form.close();
    });
    form.showCentred();
    poller.start(0);
    deadline.start(std::chrono::seconds(60));
    run.status = QApplication::exec();
    run.printed = ::testing::internal::GetCapturedStderr();
    run.heldAfter = form.SpinEdit1->value();
    return run;
}

// A machine busy with other work can keep its frames from steadying within 1 % (the program then
// says so and keeps the closest value): a reachable calibration gets three tries.
constexpr int kTries = 3;

TEST_P(Calibration, SetsTheSpinEditAndSaysSoOnce)
{
    CalibrationRun run;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        run = runCalibration(GetParam().accessTime);
        if (!GetParam().reachable ||
            run.printed.find("no setting came within") == std::string::npos)
            break;
    }
    ASSERT_FALSE(run.timedOut) << "the calibration did not end: " << run.printed;
    EXPECT_EQ(run.status, 0);
    const QRegularExpressionMatch line = QRegularExpression(QString::fromLatin1(GetParam().said))
                                             .match(QString::fromStdString(run.printed));
    ASSERT_TRUE(line.hasMatch()) << run.printed;
    EXPECT_EQ(run.printed, line.captured(0).toStdString()) << "not one line, once";
    EXPECT_EQ(line.captured(1).toInt(), run.found) << "the value said is not the one shown";
    const double usPerSample = line.captured(2).toDouble();
    if (GetParam().reachable) {
        EXPECT_NEAR(usPerSample, kPresumedUsPerSample, 0.01 * kPresumedUsPerSample);
        EXPECT_GT(countdownLength(run.found), 0);
    } else {
        EXPECT_GT(usPerSample, 1.01 * kPresumedUsPerSample);
        EXPECT_EQ(run.found, kFastestSpinValue);
    }
    EXPECT_EQ(run.heldAfter, kUsersValue) << "the calibration went on changing it";
}

INSTANTIATE_TEST_SUITE_P(
    AccessTimes, Calibration,
    ::testing::Values(
        CalibrationCase{"Reachable", std::chrono::microseconds(1),
                        "torvane: calibrated: SpinEdit (-?[0-9]+), ([0-9]+\\.[0-9]{2}) "
                        "us per sample\n",
                        true},
        CalibrationCase{"TooSlow", std::chrono::microseconds(3),
                        "torvane: calibration: the port is too slow for 52.63 us per "
                        "sample even with no countdown: SpinEdit (-?[0-9]+), "
                        "([0-9]+\\.[0-9]{2}) us per sample\n",
                        false}),
    [](const ::testing::TestParamInfo<CalibrationCase>& c) { return std::string(c.param.name); });

} // namespace
} // namespace torvane
