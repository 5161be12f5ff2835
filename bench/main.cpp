// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark entry: the window's benchmarks need an application object, on Qt's offscreen
// platform unless another one is asked for; after the run every figure is set against its bar.
#include "bar_reporter.h"
#include "window/torvane_application.h"

#include <clocale>
#include <iostream>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    torvane::TorvaneApplication application(argc, argv);
    // The application object set the C library's locale from the environment; the figures, ours
    // and Google Benchmark's, are printed with a point to be read against the README's.
    std::setlocale(LC_NUMERIC, "C");

    torvane::BarReporter reporter(::isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printBars(std::cout);
    benchmark::Shutdown();
    return 0;
}
