// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace torvane {

// Shows every run on the console as Google Benchmark does and keeps what it needs to set each
// figure against its bar once the run is over.
class BarReporter final : public benchmark::ConsoleReporter {
public:
    explicit BarReporter(bool colour);

    void ReportRuns(const std::vector<Run>& runs) override;

    // One line per figure: its value, its bar, and whether the bar is met or by how much it is
    // missed. Figures whose benchmarks did not run are left out.
    void printBars(std::ostream& out) const;

    // What a figure reads of one run: its wall-clock time and its counters.
    struct Result {
        double realNs = 0.0;
        std::map<std::string, double> counters;
    };

private:
    // The run of benchmark `function` with arguments `args`; `aggregate` names a statistic over
    // repetitions ("median", "mean", "stddev"), or is empty for a benchmark run once.
    std::optional<Result> find(const std::string& function, const std::string& args,
                               const std::string& aggregate) const;
    static std::string key(const std::string& function, const std::string& args,
                           const std::string& aggregate);

    std::map<std::string, Result> results_;
};

} // namespace torvane
