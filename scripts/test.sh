#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds TORVANE with its tests and benchmarks and runs every test. With TORVANE_SANITIZE=ON it
# builds into build-sanitize under AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
source "$(dirname "$0")/deps.sh"
torvane_install_missing_packages
sanitize=${TORVANE_SANITIZE:-OFF}
build_dir="$torvane_root/build"
[ "$sanitize" = ON ] && build_dir="$torvane_root/build-sanitize"
torvane_build "$build_dir" -DTORVANE_SANITIZE="$sanitize" -DTORVANE_BUILD_TESTS=ON -DTORVANE_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure
