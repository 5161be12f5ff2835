#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the test suite of a build once while one busy process per processor runs beside it, so
# that a test whose result depends on the machine's load fails here, and not at random later.
#
# Usage: .ci/under-load.sh BUILD_DIR   a build configured with -DTORVANE_BUILD_TESTS=ON and built;
# its tests run in parallel as CTEST_PARALLEL_LEVEL says, by default on every processor.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CTestTestfile.cmake" ]; then
    echo "usage: $0 BUILD_DIR (a build with its tests)" >&2
    exit 2
fi
build_dir=$1
processors=$(nproc)

# The busy processes end with the script however it ends: the suite's end, a failure, Ctrl+C or
# a stop from CI. The suite runs in the background, as the shell runs a trap only once the
# command in the foreground has ended: a signal ends the wait for it at once, ends the suite's
# process group, the tests that ctest leaves running when stopped included, and goes on to EXIT
# with the shell's usual status.
busy=()
suite=
stop_the_load() {
    if [ ${#busy[@]} -gt 0 ]; then
        kill "${busy[@]}" 2>/dev/null || true
        wait "${busy[@]}" 2>/dev/null || true
    fi
}
stop_the_suite() {
    [ -z "$suite" ] || kill -TERM -- "-$suite" 2>/dev/null || true
    [ -z "$suite" ] || wait "$suite" 2>/dev/null || true
    exit "$1"
}
trap stop_the_load EXIT
trap 'stop_the_suite 129' HUP
trap 'stop_the_suite 130' INT
trap 'stop_the_suite 143' TERM

# Each loop runs in a subshell of its own, which does nothing but spin: killing it ends it.
for _ in $(seq "$processors"); do
    (while :; do :; done) &
    busy+=("$!")
done
echo "under-load: ${#busy[@]} busy processes beside the suite of $build_dir"

# A process group of its own (job control on) for the suite.
set -m
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure \
    -j"${CTEST_PARALLEL_LEVEL:-$processors}" &
suite=$!
set +m
# The suite's status is the script's.
wait "$suite"
