#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Names planted in sticky folders under Debian's own rules (fs.protected_symlinks=1,
# protected_fifos=1, protected_regular=2), which the suite never sets since its tests run side by
# side: a link, a FIFO or a file that another user planted is refused by the capture, the logger
# and the file writer behind Ctrl+S as the shell refuses it, and a link of one's own is followed.
# The machine's settings are put back whatever happens.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

step "kernel rules on planted names: Debian's protected_* settings, as two users"
[ "$(id -u)" -eq 0 ] || fail "the step plants names as another user and sets the kernel's rules: run it as root"
settings=(fs.protected_symlinks fs.protected_fifos fs.protected_regular)
saved=()
for setting in "${settings[@]}"; do
    saved+=("$setting=$(sysctl -n "$setting")")
done
put_back() {
    sysctl -q -w "${saved[@]}" || echo "could not put back ${saved[*]}" >&2
    end_step
}
trap put_back EXIT
sysctl -q -w fs.protected_symlinks=1 fs.protected_fifos=1 fs.protected_regular=2

# The cases are one file of the suite, which the steps' build leaves out: that file alone is built.
torvane_configure "$build_dir" -DTORVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" --target program_link_rules_process_test
log="$artefacts/kernel-rules.log"
status=0
timeout --kill-after=5 300 "$build_dir/tests/program_link_rules_process_test" >"$log" 2>&1 ||
    status=$?
[ "$status" -eq 0 ] || {
    cat "$log" >&2
    fail "a planted name was not treated as the shell treats it (status $status)"
}
grep -q '^\[  PASSED  \]' "$log" || fail "the planted names' cases did not pass"
grep -q 'SKIPPED' "$log" && fail "the planted names' cases were skipped"
summary "kernel rules: the planted names refused as by the shell under ${settings[*]} = 1 1 2"
