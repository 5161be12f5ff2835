#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds TORVANE with its benchmarks, in the build type the other scripts use, and runs every
# benchmark, then the processor share of the real program on Xvfb; the last lines set each figure
# against its bar. Extra arguments go to the benchmark program and leave the processor share out,
# for example: scripts/bench.sh --benchmark_filter=Sweep
set -euo pipefail
source "$(dirname "$0")/deps.sh"
torvane_install_missing_packages
build_dir="$torvane_root/build"
torvane_configure "$build_dir" -DTORVANE_SANITIZE=OFF -DTORVANE_BUILD_BENCH=ON
cmake --build "$build_dir" --target torvane-bench
export QT_QPA_PLATFORM=offscreen
"$build_dir/bench/torvane-bench" "$@"
# The processor share runs the real program on a real X server; a run of chosen benchmarks
# leaves it out.
[ $# -gt 0 ] || "$torvane_root/bench/processor_share.sh" "$build_dir/src/torvane"
