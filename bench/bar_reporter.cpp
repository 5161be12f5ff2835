// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar_reporter.h"

#include "core/acquisition/time_base.h"
#include "core/scope_state.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace torvane {

namespace {

// The bars the figures must clear.
constexpr double kMinCanvasSpeedUp = 30.0;    // canvas against QPainter, every time base
constexpr double kMaxDefaultSweepUs = 6.0;    // one sweep at the default time base, median
constexpr double kHardwareFrameMs = 72.8;     // 72,800 accesses of 1 us on a printer port
constexpr double kMaxAcquisitionShare = 0.01; // of the frame time the hardware imposes
constexpr double kMinCountdownRatio = 8.0;    // 100,000 steps against 10,000
constexpr double kMaxCountdownRatio = 12.0;
constexpr double kMaxIntervalErrorPct = 0.5; // 95th percentile of a paced frame's mean interval
constexpr double kMaxLateIdlePct = 1.0;      // late samples, paced on an idle machine
constexpr double kMaxClockReadRatio = 1.1;   // the program's clock reading against the cheapest
constexpr double kMaxFrozenLatencyMs = 20.0; // a press to the repaint that shows it, worst
constexpr double kPauseMs = 100.0;           // attendre(100) lasts 100 to 101 ms
constexpr double kPauseLateMs = 1.0;
constexpr double kMaxStartUpMs = 250.0;
constexpr double kMaxPeakMiB = 60.0;
constexpr double kMaxMeasuresUs = 20.0; // the measurements of one frame

constexpr double kNsPerUs = 1e3;
constexpr double kNsPerMs = 1e6;
constexpr double kNsPerS = 1e9;

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...)
{
    std::va_list arguments;
    va_start(arguments, pattern);
    std::array<char, 256> text{};
    std::vsnprintf(text.data(), text.size(), pattern, arguments);
    va_end(arguments);
    return text.data();
}

// How far a value lies beyond its bar, relative to the bar's limit; 0 when the bar is met.
double beyondAtMost(double value, double limit)
{
    return std::max(0.0, value / limit - 1.0);
}
double beyondAtLeast(double value, double limit)
{
    return std::max(0.0, 1.0 - value / limit);
}
double beyondWithin(double value, double low, double high)
{
    return std::max(beyondAtLeast(value, low), beyondAtMost(value, high));
}

struct BarLine {
    std::string figure;
    std::string bar;
    double beyond; // 0 when met
};

void printLines(std::ostream& out, const std::vector<BarLine>& lines)
{
    std::size_t figureWidth = 0;
    std::size_t barWidth = 0;
    for (const BarLine& line : lines) {
        figureWidth = std::max(figureWidth, line.figure.size());
        barWidth = std::max(barWidth, line.bar.size());
    }
    for (const BarLine& line : lines) {
        const std::string verdict = line.beyond > 0.0
                                        ? format("MISSED by %.1f%%", line.beyond * 100.0)
                                        : std::string("met");
        out << format("  %-*s  bar %-*s  %s\n", static_cast<int>(figureWidth), line.figure.c_str(),
                      static_cast<int>(barWidth), line.bar.c_str(), verdict.c_str());
    }
}

std::int32_t defaultTimeBase()
{
    ScopeState state;
    state.resetToDefaults();
    return state.baseTemps;
}

} // namespace

BarReporter::BarReporter(bool colour)
    : benchmark::ConsoleReporter(colour ? OO_Color : OO_None)
{}

void BarReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        Result result;
        result.repetitions = run.repetitions;
        result.realNs =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * kNsPerS;
        for (const auto& [name, counter] : run.counters) {
            result.counters[name] = counter.value;
        }
        results_[key(run.run_name.function_name, run.run_name.args, run.aggregate_name)] = result;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::string BarReporter::key(const std::string& function, const std::string& args,
                             const std::string& aggregate)
{
    return function + '/' + args + '_' + aggregate;
}

std::optional<BarReporter::Result> BarReporter::find(const std::string& function,
                                                     const std::string& args,
                                                     const std::string& aggregate) const
{
    const auto found = results_.find(key(function, args, aggregate));
    if (found == results_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void BarReporter::printBars(std::ostream& out) const
{
    std::vector<BarLine> lines;

    for (std::int32_t base = kSlowestTimeBase; base <= kFastestTimeBase; ++base) {
        const std::string args = format("baseTemps:%d", base);
        const auto canvas = find("BM_SweepCanvas", args, "median");
        const auto painter = find("BM_SweepQPainter", args, "median");
        if (!canvas || !painter) {
            continue;
        }
        const double speedUp = painter->realNs / canvas->realNs;
        lines.push_back(
            {format("1. sweep at baseTemps %d: canvas %.2f us, QPainter %.1f us, "
                    "canvas %.1fx faster",
                    base, canvas->realNs / kNsPerUs, painter->realNs / kNsPerUs, speedUp),
             format(">= %.0fx", kMinCanvasSpeedUp), beyondAtLeast(speedUp, kMinCanvasSpeedUp)});
    }
    const std::int32_t base = defaultTimeBase();
    if (const auto canvas = find("BM_SweepCanvas", format("baseTemps:%d", base), "median")) {
        const double us = canvas->realNs / kNsPerUs;
        lines.push_back({format("1. canvas sweep at the default time base %d: %.2f us", base, us),
                         format("<= %.0f us", kMaxDefaultSweepUs),
                         beyondAtMost(us, kMaxDefaultSweepUs)});
    }

    if (const auto frame = find("BM_AcquireFrame", "", "median")) {
        const double ms = frame->realNs / kNsPerMs;
        const double limitMs = kHardwareFrameMs * kMaxAcquisitionShare;
        lines.push_back({format("2. acquisition of a frame on a null port: %.3f ms, %.2f ns per "
                                "access",
                                ms, frame->counters.at("per_access") * kNsPerS),
                         format("< %.2f ms", limitMs), beyondAtMost(ms, limitMs)});
    }

    const auto tenThousand = find("BM_Countdown", "10000", "median");
    const auto hundredThousand = find("BM_Countdown", "100000", "median");
    if (tenThousand && hundredThousand) {
        const double ratio = hundredThousand->realNs / tenThousand->realNs;
        lines.push_back({format("3. countdown, 100,000 steps against 10,000: %.2f times as long, "
                                "%.3f ns per step",
                                ratio, hundredThousand->counters.at("per_step") * kNsPerS),
                         format("%.0f .. %.0f", kMinCountdownRatio, kMaxCountdownRatio),
                         beyondWithin(ratio, kMinCountdownRatio, kMaxCountdownRatio)});
    }

    for (const auto& [accessNs, busy] : {std::pair{1500, 0}, {1000, 0}, {1500, 4}, {1000, 4}}) {
        const auto frames =
            find("BM_FrameIntervals", format("access_ns:%d/paced:1/busy:%d", accessNs, busy), "");
        if (!frames) {
            continue;
        }
        const double p95 = frames->counters.at("p95_error_pct");
        const double late = frames->counters.at("late_pct");
        double beyond = beyondAtMost(p95, kMaxIntervalErrorPct);
        std::string bar = format("p95 <= %.1f%%", kMaxIntervalErrorPct);
        if (busy == 0) {
            beyond = std::max(beyond, beyondAtMost(late, kMaxLateIdlePct));
            bar += format(", late < %.0f%%", kMaxLateIdlePct);
        }
        lines.push_back(
            {format("4. paced frames, %.1f us an access, %d busy threads: interval "
                    "error median %.3f%%, p95 %.3f%%; %.2f%% late samples",
                    accessNs / kNsPerUs, busy, frames->counters.at("median_error_pct"), p95, late),
             bar, beyond});
    }

    if (const auto frozen = find("BM_FrozenDisplayLatency", "", "")) {
        const double worstMs = frozen->counters.at("worst_ms");
        lines.push_back({format("5. frozen display, the real window: a press shows in %.1f ms "
                                "(median), %.1f ms at worst; %.0f repaints per second",
                                frozen->counters.at("median_ms"), worstMs,
                                frozen->counters.at("repaints_per_s")),
                         format("<= %.0f ms", kMaxFrozenLatencyMs),
                         beyondAtMost(worstMs, kMaxFrozenLatencyMs)});
    }
    if (const auto pause = find("BM_Attendre", "100", "")) {
        const double shortestMs = pause->counters.at("shortest_ms");
        const double longestMs = pause->counters.at("longest_ms");
        lines.push_back({format("5. attendre(100): %.2f to %.2f ms", shortestMs, longestMs),
                         format("%.0f .. %.0f ms", kPauseMs, kPauseMs + kPauseLateMs),
                         std::max(beyondAtLeast(shortestMs, kPauseMs),
                                  beyondAtMost(longestMs, kPauseMs + kPauseLateMs))});
    }
    if (const auto pause = find("BM_Attendre", "0", "")) {
        const double handled = pause->counters.at("handled_per_pause");
        const double longestMs = pause->counters.at("longest_ms");
        lines.push_back(
            {format("5. attendre(0): %.2f pending messages handled per pause, "
                    "%.3f ms at longest",
                    handled, longestMs),
             format("1, < %.0f ms", kPauseLateMs),
             std::max(beyondWithin(handled, 1.0, 1.0), beyondAtMost(longestMs, kPauseLateMs))});
    }

    if (const auto startUp = find("BM_ProgramStartUp", "", "median")) {
        const double ms = startUp->realNs / kNsPerMs;
        lines.push_back({format("6. start-up to the first completed sweep: %.1f ms at most "
                                "(first frame sampled at %.1f ms)",
                                ms, startUp->counters.at("first_frame_ms")),
                         format("< %.0f ms", kMaxStartUpMs), beyondAtMost(ms, kMaxStartUpMs)});
    }
    if (const auto memory = find("BM_ProgramPeakMemory", "", "")) {
        const double mib = memory->counters.at("peak_rss_MiB");
        lines.push_back({format("6. peak resident memory after %.0f sweeps: %.1f MiB",
                                memory->counters.at("sweeps"), mib),
                         format("< %.0f MiB", kMaxPeakMiB), beyondAtMost(mib, kMaxPeakMiB)});
    }

    if (const auto measures = find("BM_MesureTrame", "", "median")) {
        const double us = measures->realNs / kNsPerUs;
        lines.push_back({format("8. the measurements of one frame: %.2f us", us),
                         format("<= %.0f us", kMaxMeasuresUs), beyondAtMost(us, kMaxMeasuresUs)});
    }

    const auto program = find("BM_MonotonicClockNow", "", "median");
    if (program) {
        // The cheapest of the kernel's clocks that count nanoseconds; the coarse clock, at a few
        // milliseconds a tick, cannot end a wait to the microsecond.
        double cheapestNs = program->realNs;
        for (const char* clock : {"BM_ClockGettime/monotonic", "BM_ClockGettime/monotonic_raw",
                                  "BM_ClockGettime/boottime", "BM_SteadyClockNow"}) {
            if (const auto reading = find(clock, "", "median")) {
                cheapestNs = std::min(cheapestNs, reading->realNs);
            }
        }
        const double ratio = program->realNs / cheapestNs;
        lines.push_back({format("9. the program's clock reading: %.1f ns, %.2f times the cheapest "
                                "clock of nanoseconds",
                                program->realNs, ratio),
                         format("<= %.1fx", kMaxClockReadRatio),
                         beyondAtMost(ratio, kMaxClockReadRatio)});
    }

    out << "\nFigures against their bars (medians of the repetitions unless said otherwise):\n";
    printLines(out, lines);
}

} // namespace torvane
