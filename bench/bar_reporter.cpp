// SPDX-License-Identifier: GPL-3.0-or-later
#include "bar_reporter.h"

#include "bench_support.h"
#include "core/acquisition/roll_time_base.h"
#include "core/acquisition/time_base.h"
#include "core/scope_state.h"
#include "core/time_units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>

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
constexpr double kMaxMeasuresUs = 20.0;     // the measurements of one frame
constexpr double kMaxTriggerSearchUs = 5.0; // the trigger search of one frame, at worst
constexpr double kMaxRollStepShare = 0.05;  // of a column's time at the roll's fastest time base
constexpr double kMaxSpectrumUs = 200.0;    // the spectrum of one frame with its readouts
constexpr double kMaxRollLatencyMs = 50.0;  // a click, a key or the close answered in a roll, worst
constexpr double kMaxRollDriftPct = 0.1; // the roll's newest column against the clock, either way

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...)
{
    std::va_list arguments;
    va_start(arguments, pattern);
    std::array<char, 256> text{};
    std::vsnprintf(text.data(), text.size(), pattern, arguments);
    va_end(arguments);
    return text.data();
}

// One run of a benchmark, or one statistic over its repetitions ("median"), that a figure is read
// from. A figure is left out when a run it needs did not happen.
struct Source {
    std::string function;
    std::string args;
    std::string aggregate;
    bool needed = true;
};

// The runs of a figure's sources, in their order; those not needed may be missing.
using Runs = std::vector<std::optional<BarReporter::Result>>;

// A figure's line up to its bar, and the values set against the bar's limits, one a limit.
struct Reading {
    std::string measured;
    std::vector<double> compared;
};

// A value is at least `low` and at most `high`; a limit left out holds for every value.
struct Limit {
    std::optional<double> low = std::nullopt;
    std::optional<double> high = std::nullopt;
};

// One line of the table: the runs it is read from, its bar as the line shows it and the limits
// behind it, and how its values are read, printed and picked for the limits.
struct Figure {
    std::vector<Source> sources;
    std::string bar;
    std::vector<Limit> limits;
    std::function<Reading(const Runs&)> read;
};

// How far a value lies beyond its limits, relative to the limit it misses; 0 when it is within.
double beyondLimit(const Limit& limit, double value)
{
    double beyond = 0.0;
    if (limit.low) {
        beyond = std::max(beyond, 1.0 - value / *limit.low);
    }
    if (limit.high) {
        beyond = std::max(beyond, value / *limit.high - 1.0);
    }
    return beyond;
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

std::string timeBaseArgs(std::int32_t base)
{
    return format("baseTemps:%d", base);
}

std::int32_t defaultTimeBase()
{
    ScopeState state;
    state.resetToDefaults();
    return state.baseTemps;
}

Figure canvasAgainstQPainter(std::int32_t base)
{
    return {{{"BM_SweepCanvas", timeBaseArgs(base), "median"},
             {"BM_SweepQPainter", timeBaseArgs(base), "median"}},
            format(">= %.0fx", kMinCanvasSpeedUp),
            {{.low = kMinCanvasSpeedUp}},
            [base](const Runs& runs) {
                const double speedUp = runs[1]->realNs / runs[0]->realNs;
                return Reading{format("1. sweep at baseTemps %d: canvas %.2f us, QPainter %.1f us, "
                                      "canvas %.1fx faster",
                                      base, runs[0]->realNs / kNsPerUs, runs[1]->realNs / kNsPerUs,
                                      speedUp),
                               {speedUp}};
            }};
}

// Paced frames at `accessNs` an access beside `busy` spinning threads; the late samples have a
// bar only on an idle machine.
Figure pacedFrames(int accessNs, int busy)
{
    return {{{"BM_FrameIntervals", format("access_ns:%d/paced:1/busy:%d", accessNs, busy), ""}},
            format("p95 <= %.1f%%", kMaxIntervalErrorPct) +
                (busy == 0 ? format(", late < %.0f%%", kMaxLateIdlePct) : std::string()),
            {{.high = kMaxIntervalErrorPct}, busy == 0 ? Limit{.high = kMaxLateIdlePct} : Limit{}},
            [accessNs, busy](const Runs& runs) {
                const auto& counters = runs[0]->counters;
                const double p95 = counters.at("p95_error_pct");
                const double late = counters.at("late_pct");
                return Reading{
                    format("4. paced frames, %.1f us an access, %d busy threads: interval "
                           "error median %.3f%%, p95 %.3f%%; %.2f%% late samples",
                           static_cast<double>(accessNs) / kNsPerUs, busy,
                           counters.at("median_error_pct"), p95, late),
                    {p95, late}};
            }};
}

// The medians of two benchmarks in microseconds, each at most maxUs; `line` writes the figure's
// line from them.
Figure twoMediansUs(std::string first, std::string second, double maxUs,
                    std::string (*line)(double firstUs, double secondUs))
{
    return {{{std::move(first), "", "median"}, {std::move(second), "", "median"}},
            format("<= %.0f us", maxUs),
            {{.high = maxUs}, {.high = maxUs}},
            [line](const Runs& runs) {
                const double firstUs = runs[0]->realNs / kNsPerUs;
                const double secondUs = runs[1]->realNs / kNsPerUs;
                return Reading{line(firstUs, secondUs), {firstUs, secondUs}};
            }};
}

// Every figure, in the order of its line.
std::vector<Figure> figures()
{
    std::vector<Figure> table;
    for (std::int32_t base = kSlowestTimeBase; base <= kFastestTimeBase; ++base) {
        table.push_back(canvasAgainstQPainter(base));
    }
    const std::int32_t base = defaultTimeBase();
    const double acquisitionLimitMs = kHardwareFrameMs * kMaxAcquisitionShare;
    const double rollStepLimitUs = rollColumnNs(kRollBenchMsDiv) / kNsPerUs * kMaxRollStepShare;
    table.insert(
        table.end(),
        {
            {{{"BM_SweepCanvas", timeBaseArgs(base), "median"}},
             format("<= %.0f us", kMaxDefaultSweepUs),
             {{.high = kMaxDefaultSweepUs}},
             [base](const Runs& runs) {
                 const double us = runs[0]->realNs / kNsPerUs;
                 return Reading{
                     format("1. canvas sweep at the default time base %d: %.2f us", base, us),
                     {us}};
             }},
            {{{"BM_AcquireFrame", "", "median"}},
             format("< %.2f ms", acquisitionLimitMs),
             {{.high = acquisitionLimitMs}},
             [](const Runs& runs) {
                 const double ms = runs[0]->realNs / kNsPerMs;
                 return Reading{format("2. acquisition of a frame on a null port: %.3f ms, %.2f ns "
                                       "per access",
                                       ms, runs[0]->counters.at("per_access") * kNsPerS),
                                {ms}};
             }},
            {{{"BM_Countdown", "10000", "median"}, {"BM_Countdown", "100000", "median"}},
             format("%.0f .. %.0f", kMinCountdownRatio, kMaxCountdownRatio),
             {{.low = kMinCountdownRatio, .high = kMaxCountdownRatio}},
             [](const Runs& runs) {
                 const double ratio = runs[1]->realNs / runs[0]->realNs;
                 return Reading{format("3. countdown, 100,000 steps against 10,000: %.2f times as "
                                       "long, %.3f ns per step",
                                       ratio, runs[1]->counters.at("per_step") * kNsPerS),
                                {ratio}};
             }},
            pacedFrames(1500, 0),
            pacedFrames(1000, 0),
            pacedFrames(1500, 4),
            pacedFrames(1000, 4),
            {{{"BM_FrozenDisplayLatency", "", ""}},
             format("<= %.0f ms", kMaxFrozenLatencyMs),
             {{.high = kMaxFrozenLatencyMs}},
             [](const Runs& runs) {
                 const auto& counters = runs[0]->counters;
                 const double worstMs = counters.at("worst_ms");
                 return Reading{format("5. frozen display, the real window: a press shows in %.1f "
                                       "ms (median), %.1f ms at worst; %.0f repaints per second",
                                       counters.at("median_ms"), worstMs,
                                       counters.at("repaints_per_s")),
                                {worstMs}};
             }},
            {{{"BM_Attendre", "100", ""}},
             format("%.0f .. %.0f ms", kPauseMs, kPauseMs + kPauseLateMs),
             {{.low = kPauseMs}, {.high = kPauseMs + kPauseLateMs}},
             [](const Runs& runs) {
                 const double shortestMs = runs[0]->counters.at("shortest_ms");
                 const double longestMs = runs[0]->counters.at("longest_ms");
                 return Reading{format("5. attendre(100): %.2f to %.2f ms", shortestMs, longestMs),
                                {shortestMs, longestMs}};
             }},
            {{{"BM_Attendre", "0", ""}},
             format("1, < %.0f ms", kPauseLateMs),
             {{.low = 1.0, .high = 1.0}, {.high = kPauseLateMs}},
             [](const Runs& runs) {
                 const double handled = runs[0]->counters.at("handled_per_pause");
                 const double longestMs = runs[0]->counters.at("longest_ms");
                 return Reading{format("5. attendre(0): %.2f pending messages handled per pause, "
                                       "%.3f ms at longest",
                                       handled, longestMs),
                                {handled, longestMs}};
             }},
            {{{"BM_ProgramStartUp", "", "median"}},
             format("< %.0f ms", kMaxStartUpMs),
             {{.high = kMaxStartUpMs}},
             [](const Runs& runs) {
                 const double ms = runs[0]->realNs / kNsPerMs;
                 return Reading{format("6. start-up to the first completed sweep: %.1f ms at most "
                                       "(first frame sampled at %.1f ms)",
                                       ms, runs[0]->counters.at("first_frame_ms")),
                                {ms}};
             }},
            {{{"BM_ProgramPeakMemory", "", ""}},
             format("< %.0f MiB", kMaxPeakMiB),
             {{.high = kMaxPeakMiB}},
             [](const Runs& runs) {
                 const double mib = runs[0]->counters.at("peak_rss_MiB");
                 return Reading{format("6. peak resident memory after %.0f sweeps: %.1f MiB",
                                       runs[0]->counters.at("sweeps"), mib),
                                {mib}};
             }},
            {{{"BM_MesureTrame", "", "median"}},
             format("<= %.0f us", kMaxMeasuresUs),
             {{.high = kMaxMeasuresUs}},
             [](const Runs& runs) {
                 const double us = runs[0]->realNs / kNsPerUs;
                 return Reading{format("8. the measurements of one frame: %.2f us", us), {us}};
             }},
            // Against the cheapest of the kernel's clocks that count nanoseconds among those that
            // ran; the coarse clock, at a few milliseconds a tick, cannot end a wait to the
            // microsecond.
            {{{"BM_MonotonicClockNow", "", "median"},
              {"BM_ClockGettime/monotonic", "", "median", false},
              {"BM_ClockGettime/monotonic_raw", "", "median", false},
              {"BM_ClockGettime/boottime", "", "median", false},
              {"BM_SteadyClockNow", "", "median", false}},
             format("<= %.1fx", kMaxClockReadRatio),
             {{.high = kMaxClockReadRatio}},
             [](const Runs& runs) {
                 double cheapestNs = runs[0]->realNs;
                 for (const auto& run : runs) {
                     if (run) {
                         cheapestNs = std::min(cheapestNs, run->realNs);
                     }
                 }
                 const double ratio = runs[0]->realNs / cheapestNs;
                 return Reading{format("9. the program's clock reading: %.1f ns, %.2f times the "
                                       "cheapest clock of nanoseconds",
                                       runs[0]->realNs, ratio),
                                {ratio}};
             }},
            twoMediansUs("BM_ChercheDebutTrace/crossing", "BM_ChercheDebutTrace/exact",
                         kMaxTriggerSearchUs,
                         [](double crossingUs, double exactUs) {
                             return format("10. the trigger search of one frame at worst: "
                                           "crossing with rejection %.2f us, exact rule %.2f us",
                                           crossingUs, exactUs);
                         }),
            // The step comes once a column; the full redraw once a refresh, for all the columns
            // that came since.
            {{{"BM_RollStep", "", "median"}, {"BM_RollRedraw", "", "median"}},
             format("<= %.1f us", rollStepLimitUs),
             {{.high = rollStepLimitUs}},
             [](const Runs& runs) {
                 const double stepUs = runs[0]->realNs / kNsPerUs;
                 const double redrawUs = runs[1]->realNs / kNsPerUs;
                 const double redrawPerColumnUs = redrawUs / kRollColumnsPerRefresh;
                 return Reading{format("11. one roll step at %d ms a division: %.1f samples taken "
                                       "and folded in %.2f us, the full redraw %.1f us, %.2f us a "
                                       "column at %.0f Hz; %.2f us in all",
                                       kRollBenchMsDiv, runs[0]->counters.at("samples_per_step"),
                                       stepUs, redrawUs, redrawPerColumnUs, kRefreshesPerS,
                                       stepUs + redrawPerColumnUs),
                                {stepUs + redrawPerColumnUs}};
             }},
            {{{"BM_RollInputLatency", "", ""}},
             format("<= %.0f ms each", kMaxRollLatencyMs),
             {{.high = kMaxRollLatencyMs},
              {.high = kMaxRollLatencyMs},
              {.high = kMaxRollLatencyMs}},
             [](const Runs& runs) {
                 const auto& counters = runs[0]->counters;
                 const double clickMs = counters.at("click_worst_ms");
                 const double keyMs = counters.at("key_worst_ms");
                 const double closeMs = counters.at("close_worst_ms");
                 return Reading{
                     format("12. roll at %d ms/div, the real window: answered in %.1f ms "
                            "(median), %.1f ms at worst for a click, %.1f / %.1f ms for "
                            "a key, %.1f / %.1f ms for the close",
                            kRollBenchMsDiv, counters.at("click_median_ms"), clickMs,
                            counters.at("key_median_ms"), keyMs, counters.at("close_median_ms"),
                            closeMs),
                     {clickMs, keyMs, closeMs}};
             }},
            {{{"BM_RollDrift", "", ""}},
             format("|drift| <= %.1f%%", kMaxRollDriftPct),
             {{.high = kMaxRollDriftPct}, {.high = kMaxRollDriftPct}},
             [](const Runs& runs) {
                 const auto& counters = runs[0]->counters;
                 const double driftPct = counters.at("drift_pct");
                 const double worstPct = counters.at("worst_drift_pct");
                 return Reading{format("12. roll at 1 s/div on the monotonic clock for %.0f s: the "
                                       "newest column %+.4f%% off the elapsed time, %+.4f%% at "
                                       "worst from 10 s on; %.0f samples shown, each in its column",
                                       counters.at("elapsed_s"), driftPct, worstPct,
                                       counters.at("samples_shown")),
                                {std::abs(driftPct), std::abs(worstPct)}};
             }},
            twoMediansUs("BM_Spectre/defaults", "BM_Spectre/averaging_16", kMaxSpectrumUs,
                         [](double defaultsUs, double averagingUs) {
                             return format("13. the spectrum of one frame with its readouts: "
                                           "%.1f us, averaging 16 frames %.1f us",
                                           defaultsUs, averagingUs);
                         }),
        });
    return table;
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
    for (const Figure& figure : figures()) {
        Runs runs;
        bool ran = true;
        for (const Source& source : figure.sources) {
            runs.push_back(find(source.function, source.args, source.aggregate));
            ran = ran && (runs.back() || !source.needed);
        }
        if (!ran) {
            continue;
        }
        const Reading reading = figure.read(runs);
        double beyond = 0.0;
        for (std::size_t index = 0; index < figure.limits.size(); ++index) {
            beyond =
                std::max(beyond, beyondLimit(figure.limits[index], reading.compared.at(index)));
        }
        lines.push_back({reading.measured, figure.bar, beyond});
    }

    out << "\nFigures against their bars (medians of the repetitions unless said otherwise):\n";
    printLines(out, lines);
}

} // namespace torvane
