#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds TORVANE and starts it on the simulated converter. Extra arguments go to the program,
# for example: scripts/run-simulated.sh --signal square --frequency 500
set -euo pipefail
source "$(dirname "$0")/deps.sh"
torvane_install_missing_packages
torvane_build "$torvane_root/build" -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=OFF
exec "$torvane_root/build/src/torvane" --simulate "$@"
