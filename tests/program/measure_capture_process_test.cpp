// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as a data logger: --capture FILE --measure writes one line of measurements
// per frame, each as its frame ends, or with --every one line a period; --frames 0 takes frames
// until a stop signal; each line ends with the local date and time of its frame's start.
#include "core/acquisition/time_base.h"
#include "core/scope_state.h"
#include "support/logger_columns.h"
#include "support/point_number.h"
#include "support/program.h"
#include "support/text_lines.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fieldsOf;
using testing::fileBytes;
using testing::kClockColumn;
using testing::kColumns;
using testing::kHeader;
using testing::linesOf;
using testing::runAsAUser;

double number(const std::string& field)
{
    return testing::pointNumber(field);
}

// Starts the program; its standard output is read by the test.
void start(QProcess& program, const QStringList& arguments)
{
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(TORVANE_BINARY, arguments);
    EXPECT_TRUE(program.waitForStarted(10000)) << "the program did not start within 10 s";
}

// Waits at most 20 s until the condition holds; false if it never did.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// SIGINT, then the end: status 0; what it said on standard error.
std::string interruptAndExpectTheEnd(QProcess& program)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    if (!program.waitForFinished(10000)) {
        ADD_FAILURE() << "the capture did not end after SIGINT";
        return {};
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    return program.readAllStandardError().toStdString();
}

std::string stoppedAfter(std::size_t frames)
{
    return "torvane: capture stopped by a signal after " + std::to_string(frames) +
           (frames == 1 ? " frame\n" : " frames\n");
}

TEST(MeasureCapture, OneLineOfMeasuresPerFrameOfTheSimulatedSine)
{
    const testing::Ended ended =
        runAsAUser({"--simulate", "--capture", "-", "--measure", "--frames", "3"});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 4U) << ended.out;
    EXPECT_EQ(lines[0], kHeader);
    double lastTime = -1;
    for (std::size_t frame = 0; frame < 3; ++frame) {
        const std::string& line = lines[frame + 1];
        SCOPED_TRACE(line);
        const std::vector<std::string> fields = fieldsOf(line);
        ASSERT_EQ(fields.size(), kColumns);
        EXPECT_EQ(fields[0], std::to_string(frame));
        // Seconds since the first frame, six decimals; a frame lasts some 150 ms.
        EXPECT_EQ(fields[1].size(), fields[1].find('.') + 7);
        const double time = number(fields[1]);
        EXPECT_EQ(frame == 0, time == 0.0);
        EXPECT_GT(time, lastTime + 0.1);
        lastTime = time;
        // The 250 Hz sine of 2 V around 2.56 V, sampled in steps of 0.04 V: its extremes, which
        // every frame reaches however a busy machine spreads its samples.
        EXPECT_EQ(fields[2], "0.56");
        EXPECT_EQ(fields[3], "4.56");
        EXPECT_EQ(fields[4], "4.00");
        // The values taken with the frame's timing, on the machine's clock here, in their
        // formats; what they are is measure_logger_test's, on a clock of its own.
        for (const std::size_t field : {5, 6}) {
            EXPECT_EQ(fields[field].size(), fields[field].find('.') + 3);
        }
        EXPECT_EQ(fields[7].size(), fields[7].find('.') + 2);
        EXPECT_NEAR(number(fields[8]) * number(fields[7]), 1000.0, 1.0);
        EXPECT_EQ(fields[8].size(), fields[8].find('.') + 4);
        EXPECT_EQ(fields[9].size(), fields[9].find('.') + 2);
        // Paced by default on the simulated converter: a count of late samples.
        EXPECT_FALSE(fields[10].empty());
        EXPECT_EQ(fields[10].find_first_not_of("0123456789"), std::string::npos);
    }
}

// The sampling of a paced frame, from its first sample to its last: 2799 intervals of 2/38 ms.
constexpr double kPacedFrameS =
    static_cast<double>(sampleOffsetNs(kSamplesPerFrame - 1)) / static_cast<double>(kNsPerS);

// --every 0.5: each line's frame is sampled from its moment, half a second after the last's. A
// line's time is its moment, or later by as long as the machine takes to wake the program; the
// bound, a frame's time, is far beyond that even beside a processor load, and far below the
// half second that a line one moment too early or too late would be off by.
TEST(MeasureCapture, EveryHalfSecondALineFromItsMoment)
{
    const testing::Ended ended = runAsAUser(
        {"--simulate", "--capture", "-", "--measure", "--every", "0.5", "--frames", "3"});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 4U) << ended.out;
    EXPECT_EQ(lines[0], kHeader);
    for (std::size_t line = 0; line < 3; ++line) {
        const std::vector<std::string> fields = fieldsOf(lines[line + 1]);
        ASSERT_EQ(fields.size(), kColumns) << lines[line + 1];
        EXPECT_EQ(fields[0], std::to_string(line));
        const double moment = 0.5 * static_cast<double>(line);
        const double time = number(fields[1]);
        EXPECT_GE(time, moment) << lines[line + 1];
        EXPECT_LE(time, moment + kPacedFrameS) << lines[line + 1];
    }
}

// A clock field as the logger writes it, 2027-01-02T16:38:25+01:00, read back: the moment it
// stands for and the offset it gives.
struct ReadClock {
    std::int64_t epochSeconds;
    std::int32_t utcOffsetSeconds;
};

std::optional<ReadClock> readClock(const std::string& field)
{
    static const std::regex iso(
        R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})([+-])(\d{2}):(\d{2}))");
    std::smatch parts;
    if (!std::regex_match(field, parts, iso)) {
        return std::nullopt;
    }
    const auto part = [&](std::size_t i) { return std::stoi(parts[i].str()); };
    const std::chrono::year_month_day date{std::chrono::year{part(1)},
                                           std::chrono::month{static_cast<unsigned>(part(2))},
                                           std::chrono::day{static_cast<unsigned>(part(3))}};
    const std::int64_t localSeconds =
        std::chrono::sys_seconds{std::chrono::sys_days{date}}.time_since_epoch().count() +
        part(4) * 3600 + part(5) * 60 + part(6);
    const std::int32_t offset = (parts[7] == "-" ? -1 : 1) * (part(8) * 3600 + part(9) * 60);
    return ReadClock{localSeconds - offset, offset};
}

// The offset from UTC of that zone at that moment, as this process's C library reads the zone.
std::int32_t offsetIn(const char* zone, std::int64_t epochSeconds)
{
    const char* previous = std::getenv("TZ");
    const std::optional<std::string> kept =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("TZ", zone, 1);
    ::tzset();
    const std::time_t when = epochSeconds;
    std::tm local{};
    ::localtime_r(&when, &local);
    if (kept) {
        ::setenv("TZ", kept->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

// The clock column in the zone TZ names: the local time there with its offset, the moment it
// stands for within two seconds of the test's own clock (the field keeps whole seconds, and the
// program's start takes a moment), the offset the zone has then, and one of the zone's own.
TEST(MeasureCapture, TheClockIsTheLocalTimeOfTheZone)
{
    struct Case {
        const char* zone;
        std::set<std::int32_t> offsets; // winter and summer
    };
    const Case cases[] = {
        {"Europe/Paris", {3600, 7200}},
        {"UTC", {0}},
        {"America/St_Johns", {-12'600, -9000}},
        {"Asia/Kathmandu", {20'700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const std::int64_t before = std::time(nullptr);
        const testing::Ended ended = runAsAUser({"--simulate", "--capture", "-", "--measure"},
                                                {std::string("TZ=") + c.zone});
        const std::int64_t after = std::time(nullptr);
        ASSERT_TRUE(ended.exited) << ended.err;
        EXPECT_EQ(ended.status, 0) << ended.err;
        const std::vector<std::string> lines = linesOf(ended.out);
        ASSERT_EQ(lines.size(), 2U) << ended.out;
        const std::vector<std::string> fields = fieldsOf(lines[1]);
        ASSERT_EQ(fields.size(), kColumns) << lines[1];
        const std::optional<ReadClock> clock = readClock(fields[kClockColumn]);
        ASSERT_TRUE(clock) << "not a local date and time with its offset: " << fields[kClockColumn];
        EXPECT_GE(clock->epochSeconds, before - 2) << fields[kClockColumn];
        EXPECT_LE(clock->epochSeconds, after + 2) << fields[kClockColumn];
        EXPECT_EQ(clock->utcOffsetSeconds, offsetIn(c.zone, clock->epochSeconds))
            << fields[kClockColumn];
        EXPECT_TRUE(c.offsets.contains(clock->utcOffsetSeconds))
            << fields[kClockColumn] << ": is the zone installed (tzdata)?";
    }
}

// A DC level has no period: its frequency, period and duty cycle are empty fields.
TEST(MeasureCapture, WhatCannotBeMeasuredIsAnEmptyField)
{
    const testing::Ended ended = runAsAUser(
        {"--simulate", "--signal", "dc", "--offset", "1", "--capture", "-", "--measure"});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 2U) << ended.out;
    const std::vector<std::string> fields = fieldsOf(lines[1]);
    ASSERT_EQ(fields.size(), kColumns) << lines[1];
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 7),
              (std::vector<std::string>{"0", "0.000000", "1.00", "1.00", "0.00", "1.00", "1.00"}));
    EXPECT_EQ(fields[7], "");
    EXPECT_EQ(fields[8], "");
    EXPECT_EQ(fields[9], "");
}

// Free-running samples have no time to be late for: the field is empty.
TEST(MeasureCapture, NoLateSamplesWithoutPacing)
{
    const testing::Ended ended =
        runAsAUser({"--simulate", "--no-pacing", "--capture", "-", "--measure"});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 2U) << ended.out;
    const std::vector<std::string> fields = fieldsOf(lines[1]);
    ASSERT_EQ(fields.size(), kColumns) << lines[1];
    EXPECT_EQ(fields[10], "");
}

// --frames 0 into a file: each line is in the file as soon as its frame ends, as a reader that
// follows the file sees it, and SIGINT ends the log with every line whole.
TEST(MeasureCapture, FramesZeroLogsIntoAFileUntilSigint)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("log.csv");
    QProcess program;
    start(program, {"--simulate", "--capture", file, "--measure", "--frames", "0"});
    ASSERT_TRUE(waitFor([&] { return linesOf(fileBytes(file.toStdString())).size() >= 3; }))
        << "no two lines in the file within 20 s: " << fileBytes(file.toStdString());
    ASSERT_EQ(program.state(), QProcess::Running);
    const std::string err = interruptAndExpectTheEnd(program);
    const std::string log = fileBytes(file.toStdString());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    const std::vector<std::string> lines = linesOf(log);
    EXPECT_EQ(lines[0], kHeader);
    EXPECT_NE(err.find(stoppedAfter(lines.size() - 1)), std::string::npos) << err;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(fieldsOf(lines[i]).size(), kColumns) << lines[i];
        EXPECT_EQ(fieldsOf(lines[i])[0], std::to_string(i - 1));
    }
}

// Into a pipe, each line comes as its frame ends, long before the capture does.
TEST(MeasureCapture, APipeSeesEachLineAtOnce)
{
    QProcess program;
    start(program, {"--simulate", "--capture", "-", "--measure", "--frames", "0"});
    QByteArray out;
    ASSERT_TRUE(waitFor([&] {
        program.waitForReadyRead(10);
        out += program.readAllStandardOutput();
        return linesOf(out.toStdString()).size() >= 2;
    })) << "no line of a frame came through the pipe within 20 s";
    ASSERT_EQ(program.state(), QProcess::Running);
    const std::string err = interruptAndExpectTheEnd(program);
    out += program.readAllStandardOutput();
    EXPECT_EQ(linesOf(out.toStdString())[0], kHeader);
    EXPECT_NE(err.find(stoppedAfter(linesOf(out.toStdString()).size() - 1)), std::string::npos)
        << err;
    EXPECT_EQ(out.back(), '\n');
}

// A stop signal during the wait for the next line, a minute away, ends the log at once, with the
// line written so far and the usual line on standard error; --frames counts the lines.
TEST(MeasureCapture, AStopDuringTheWaitForALineEndsTheLogAtOnce)
{
    struct Case {
        int signal;
        const char* frames;
        const char* said;
    };
    const Case cases[] = {
        {SIGINT, "0", "torvane: capture stopped by a signal after 1 frame\n"},
        {SIGTERM, "3", "torvane: capture stopped by a signal after 1 of 3 frames\n"},
        {SIGHUP, "0", "torvane: capture stopped by a signal after 1 frame\n"},
    };
    constexpr auto kAtOnce = std::chrono::seconds(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        QTemporaryDir folder;
        const QString file = folder.filePath("log.csv");
        QProcess program;
        start(program, {"--simulate", "--capture", file, "--measure", "--every", "60", "--frames",
                        c.frames});
        ASSERT_TRUE(waitFor([&] { return linesOf(fileBytes(file.toStdString())).size() >= 2; }))
            << "the first line was not in the file within 20 s: " << fileBytes(file.toStdString());
        ASSERT_EQ(program.state(), QProcess::Running);
        const auto sent = std::chrono::steady_clock::now();
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
        ASSERT_TRUE(
            program.waitForFinished(static_cast<int>(std::chrono::milliseconds(kAtOnce).count())))
            << "the log did not end within 5 s of the signal";
        EXPECT_LT(std::chrono::steady_clock::now() - sent, kAtOnce);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_TRUE(err.ends_with(c.said)) << err;
        const std::vector<std::string> lines = linesOf(fileBytes(file.toStdString()));
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(lines[0], kHeader);
        EXPECT_EQ(fieldsOf(lines[1])[0], "0");
    }
}

// Without --measure, --frames 0 takes whole frames of samples until the signal.
TEST(MeasureCapture, FramesZeroTakesSamplesUntilSigint)
{
    QProcess program;
    start(program, {"--simulate", "--capture", "-", "--frames", "0"});
    QByteArray out;
    ASSERT_TRUE(waitFor([&] {
        program.waitForReadyRead(10);
        out += program.readAllStandardOutput();
        return linesOf(out.toStdString()).size() > 2 * kSamplesPerFrame;
    })) << "no two frames within 20 s";
    const std::string err = interruptAndExpectTheEnd(program);
    out += program.readAllStandardOutput();
    const std::vector<std::string> lines = linesOf(out.toStdString());
    EXPECT_EQ(lines[0], "frame,sample,time_ms,value,volts");
    EXPECT_EQ((lines.size() - 1) % kSamplesPerFrame, 0U) << "a frame was cut short";
    EXPECT_NE(err.find(stoppedAfter((lines.size() - 1) / kSamplesPerFrame)), std::string::npos)
        << err;
}

} // namespace
} // namespace torvane
