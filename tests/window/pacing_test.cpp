// SPDX-License-Identifier: GPL-3.0-or-later
// The real window on the simulated converter of --simulate, paced as it is by default: the 250 Hz
// sine of the converter's defaults reads F = 250 Hz with the cursors on two successive falling
// crossings of its middle level. With --calibrate the program says once that it paces, and leaves
// SpinEdit1 alone. The converter runs on a virtual clock, where the machine's load holds no sample
// up: the real pace on the machine's clock is the benchmark's and the reliability steps'.
#include "core/acquisition/converter_encoding.h"
#include "core/acquisition/virtual_clock.h"
#include "core/scope_state.h"
#include "ports/simulated_converter.h"
#include "program/command_line.h"
#include "support/watched_port.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/tform1.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// The simulated converter the command line sets, on a virtual clock, watched to count the frames
// sampled: seven status reads a sample.
struct WatchedConverter {
    explicit WatchedConverter(const CommandLine& commandLine)
        : converter(commandLine.port.signal, commandLine.port.accessTime,
                    std::make_unique<VirtualClock>())
    {}
    long framesSampled() const { return port.reads / (long{kBitsPerSample} * kSamplesPerFrame); }

    SimulatedConverter converter;
    testing::WatchedPort port{converter};
};

CommandLine commandLine(std::vector<QString> options)
{
    QStringList arguments{QStringLiteral("torvane")};
    for (const QString& option : options) {
        arguments << option;
    }
    return parseCommandLine(arguments);
}

// Runs the window until `done` says so after a frame, for at most 30 s. The result: whether it
// ended in time.
bool runWindow(TForm1& form, const std::function<bool()>& done)
{
    bool timedOut = false;
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (form.displayLoopStarted() && done()) {
            form.close();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        timedOut = true;
        form.close();
    });
    form.showCentred();
    poller.start(0);
    deadline.start(std::chrono::seconds(30));
    EXPECT_EQ(QApplication::exec(), 0);
    return !timedOut;
}

// The columns of the screen where the trace falls through the middle level, 64 steps (2.56 V):
// at the time base's default, one sample to a column from the trace's start.
std::vector<int> fallingCrossings(const ScopeState& etat)
{
    constexpr int kMiddle = 64;
    constexpr int kScreenColumns = 378;
    std::vector<int> columns;
    for (int x = 0; x + 1 < kScreenColumns; ++x) {
        const auto i = static_cast<std::size_t>(etat.debutTrace + x);
        if (etat.echantillons[i] >= kMiddle && etat.echantillons[i + 1] < kMiddle) {
            columns.push_back(x);
        }
    }
    return columns;
}

// The frequency the status bar reads with the cursors on the first two falling crossings of one
// frozen frame, the third frame after the start.
std::string frequencyRead()
{
    const CommandLine line = commandLine({"--simulate"});
    WatchedConverter simulated(line);
    TForm1 form(simulated.port, {frameOptions(line), line.measurements});
    std::string read;
    const bool ended = runWindow(form, [&] {
        if (simulated.framesSampled() < 3) {
            return false;
        }
        QTest::mouseClick(form.Capture, Qt::LeftButton);
        const std::vector<int> crossings = fallingCrossings(form.etat);
        EXPECT_GE(crossings.size(), 2U) << "the sine does not cross its middle twice on screen";
        if (crossings.size() >= 2) {
            QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(crossings[0], 100));
            QTest::mouseClick(form.Image1, Qt::RightButton, {}, QPoint(crossings[1], 100));
            read = form.StatusBar1->panelText(3).toStdString();
        }
        return true;
    });
    EXPECT_TRUE(ended) << "three frames were not sampled in 30 s";
    return read;
}

TEST(Pacing, TheSimulatedSineAt250HzReads250Hz)
{
    EXPECT_EQ(frequencyRead(), "F = 250 Hz ");
}

TEST(Pacing, CalibrateSaysItPacesOnceAndLeavesTheSpinEditAlone)
{
    const CommandLine line = commandLine({"--simulate", "--calibrate"});
    WatchedConverter simulated(line);
    TForm1 form(simulated.port, {frameOptions(line), line.measurements});
    ::testing::internal::CaptureStderr();
    const bool ended = runWindow(form, [&] { return simulated.framesSampled() >= 3; });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << "three frames were not sampled in 30 s";
    EXPECT_EQ(said.substr(0, said.find('\n') + 1), "torvane: paced: 52.63 us per sample\n");
    EXPECT_EQ(said.find("paced", said.find('\n')), std::string::npos) << said;
    EXPECT_EQ(form.SpinEdit1->value(), 0);
}

} // namespace
} // namespace torvane
