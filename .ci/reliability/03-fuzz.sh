#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzing: the spin-edit text, the command line and the files opened as reference traces under
# libFuzzer, side by side, each for TORVANE_FUZZ_SECONDS, in a clang build of its own.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

step "fuzzing: each target for $fuzz_seconds s"
torvane_configure "$fuzz_dir" -DCMAKE_CXX_COMPILER=clang++ -DTORVANE_FUZZ=ON \
    -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=OFF
cmake --build "$fuzz_dir" --target spin_text_fuzz command_line_fuzz reference_trace_fuzz
targets=(spin_text command_line reference_trace)
fuzzers=()
for target in "${targets[@]}"; do
    # New inputs go to the first folder; the seeds are only read.
    found="$fuzz_dir/found/$target"
    rm -rf "$found"
    mkdir -p "$found"
    dictionary=()
    [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
    "$fuzz_dir/fuzz/${target}_fuzz" -max_total_time="$fuzz_seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$artefacts/$target-" "${dictionary[@]}" \
        "$found" "fuzz/corpus/$target" >"$artefacts/fuzz-$target.log" 2>&1 &
    fuzzers+=($!)
    started+=($!)
done
# Past its time a fuzzer ends the input it is on, which may take its 10 s timeout, and reports.
for index in "${!targets[@]}"; do
    target=${targets[$index]}
    wait_ended "${fuzzers[$index]}" $((fuzz_seconds + 60)) "the $target fuzzer" || {
        tail -n 40 "$artefacts/fuzz-$target.log"
        fail "the $target fuzzer found a crash or a sanitizer report"
    }
    summary "fuzz $target: $(awk '/number_of_executed_units/ {print $2}' \
        "$artefacts/fuzz-$target.log") executions in $fuzz_seconds s, no failure"
done
