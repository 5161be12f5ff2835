#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Memcheck: the real program under valgrind for 500 sweeps, no error and no definite leak.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

sweeps=500
step "memcheck: $sweeps sweeps of the real program under valgrind"
memcheck_log="$artefacts/memcheck.log"
program_log="$artefacts/memcheck-program.log"
QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite --error-exitcode=99 \
    --log-file="$memcheck_log" \
    "$binary" --simulate --access-time 0 --timing 2>"$program_log" &
program=$!
started+=("$program")
wait_for_lines "$program_log" 'frame sampled' "$sweeps" 600 "$sweeps sweeps under valgrind"
kill -TERM "$program"
status=0
wait_ended "$program" 120 "the program under valgrind" || status=$?
grep -E 'ERROR SUMMARY|definitely lost' "$memcheck_log"
[ "$status" -eq 0 ] || fail "memcheck found errors or leaks (status $status)"
summary "memcheck: $(grep -c 'frame sampled' "$program_log") sweeps," \
    "$(grep -o 'ERROR SUMMARY: [0-9]* errors' "$memcheck_log")," \
    "$(grep -o 'definitely lost: [0-9,]* bytes' "$memcheck_log")"
