#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Port privileges: the binary never calls iopl and asks ioperm for 0x378..0x379 only, and a user
# without privilege gets the refusal, the error box and a clean end on a stop signal.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

step "port privileges: no iopl, ioperm for 0x378..0x379 only"
imports=$(nm -D --undefined-only "$binary" | awk '{print $2}')
grep -qE '^iopl(@|$)' <<<"$imports" && fail "the binary imports iopl"
grep -qE '^ioperm(@|$)' <<<"$imports" || fail "the binary does not import ioperm"
grep -rnw iopl src && fail "the sources call iopl"
# Raw system calls are for the capability sets only.
if grep -rnoE 'syscall\(SYS_[a-z_]+' src | grep -vE 'SYS_(capget|capset)$'; then
    fail "a raw system call other than capget and capset"
fi

# Direct I/O as a user without privilege: the one permission request is made and refused, the
# error box opens, and a stop signal ends the run.
# As root it runs as nobody, from a copy in a folder every user may enter: the build tree may not be.
as_user=()
unprivileged_binary=$binary
if [ "$(id -u)" -eq 0 ]; then
    as_user=(-u nobody)
    copy_dir=$(mktemp -d)
    scratch_dirs+=("$copy_dir")
    chmod 755 "$copy_dir"
    unprivileged_binary=$copy_dir/torvane
    cp "$binary" "$unprivileged_binary"
fi
calls="$artefacts/port-calls.log"
QT_QPA_PLATFORM=offscreen strace -f -qq -e trace=ioperm,iopl -o "$calls" \
    "${as_user[@]}" "$unprivileged_binary" 2>"$artefacts/port-calls-program.log" &
tracer=$!
started+=("$tracer")
wait_for_lines "$artefacts/port-calls-program.log" 'refused' 1 20 "the refusal of the port"
# strace starts each of its lines with the process id.
program=$(awk '/ioperm\(/ {print $1; exit}' "$calls")
[ -n "$program" ] || fail "strace saw no ioperm call"
kill -TERM "$program"
wait_ended "$tracer" 20 "the program under strace" ||
    fail "the program did not end cleanly on SIGTERM"
[ "$(grep -c 'ioperm(' "$calls")" -eq 1 ] || fail "ioperm asked more than once"
grep -q 'ioperm(0x378, 0x2, 1)' "$calls" || fail "ioperm asked for other ports"
grep -q 'iopl(' "$calls" && fail "the program called iopl"
summary "port calls: $(grep 'ioperm(' "$calls" | sed 's/^[0-9]* *//')"
