// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/logger_csv.h"

#include "core/frame_units.h"
#include "core/text/plain_number.h"
#include "core/time_units.h"

namespace torvane {

namespace {

// Builds the data logger's CSV text. appendLoggerLine writes its fields in the order that
// loggerCsvHeader names them, so a column added, dropped or moved in one must be in the other.
constexpr int kSecondsDecimals = 6; // microseconds
constexpr int kHertzDecimals = 1;
constexpr int kMillisecondDecimals = 3;
constexpr int kPercentDecimals = 1;

// The comma goes out with or without a value, so a missing measurement leaves its column empty and
// the later ones in place.
void appendField(std::string& out, std::optional<double> value, int decimals)
{
    out += ',';
    if (value) {
        out += fixedDecimals(*value, decimals);
    }
}

// Nanoseconds to whole microseconds, rounded to the nearest, halves up.
std::int64_t roundedUs(std::int64_t ns)
{
    const std::int64_t us = ns / kNsPerUs;
    const std::int64_t rest = ns % kNsPerUs;
    // Division truncates towards zero, so each sign has its own test: 1500 ns leaves 1 and a rest
    // of 500, which gives 2, while -1500 ns leaves -1 and a rest of -500, not below -500, which
    // stays -1.
    if (rest >= kNsPerUs / 2) {
        return us + 1;
    }
    if (rest < -kNsPerUs / 2) {
        return us - 1;
    }
    return us;
}

} // namespace

std::string loggerCsvHeader()
{
    return "frame,time_s,vmin,vmax,vpp,vmean,vrms,frequency_hz,period_ms,duty_percent,"
           "late_samples,clock\n";
}

void appendLoggerLine(std::string& csv, const LoggerLine& line)
{
    const FrameMeasures& m = line.measures;
    appendInteger(csv, line.frame);
    csv += ',';
    csv += fixedPoint(roundedUs(line.sinceFirstNs), kSecondsDecimals);
    appendField(csv, m.vminV, kVoltDecimals);
    appendField(csv, m.vmaxV, kVoltDecimals);
    appendField(csv, m.vccV, kVoltDecimals);
    appendField(csv, m.vmoyV, kVoltDecimals);
    appendField(csv, m.veffV, kVoltDecimals);
    appendField(csv, m.frequenceHz, kHertzDecimals);
    appendField(csv, m.periodeMs, kMillisecondDecimals);
    appendField(csv, m.rapportCycliquePct, kPercentDecimals);
    csv += ',';
    if (line.lateSamples) {
        appendInteger(csv, *line.lateSamples);
    }
    csv += ',';
    csv += isoLocalTime(line.clock);
    csv += '\n';
}

} // namespace torvane
