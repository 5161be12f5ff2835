#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the given build types (by default Release and Debug) with GCC and with Clang, tests and
# benchmarks included and warnings as errors, each into its own build-<type>-<compiler>, and runs
# each one's suite. For example: .ci/build-types.sh MinSizeRel
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
torvane_install_missing_packages
torvane_install_missing_packages "${torvane_check_packages[@]}"
export QT_QPA_PLATFORM=offscreen

declare -A compilers=([gcc]=g++ [clang]=clang++)
build_types=("$@")
[ ${#build_types[@]} -gt 0 ] || build_types=(Release Debug)
for build_type in "${build_types[@]}"; do
    for compiler in gcc clang; do
        build_dir="$torvane_root/build-${build_type,,}-$compiler"
        printf '\n== %s with %s, in %s\n' "$build_type" "$compiler" "$build_dir"
        torvane_build "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" \
            -DCMAKE_CXX_COMPILER="${compilers[$compiler]}" \
            -DTORVANE_BUILD_TESTS=ON -DTORVANE_BUILD_BENCH=ON
        ctest --test-dir "$build_dir" --output-on-failure
    done
done
