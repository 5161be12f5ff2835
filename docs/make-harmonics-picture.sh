#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/square-harmonics.png: runs the real program on the simulated converter's 500 Hz
# square wave with the spectrum window open from the start, under a private Xvfb server (no
# window manager, so the picture is that window's client area alone), lets a few frames come and
# captures the "Spectre" window. A square wave has only odd harmonics, falling as 1/n: its lines
# at 0.5, 1.5, 2.5, 3.5 kHz and on stand apart on the plot, and the readouts show H3 and H5 well
# above H2 and H4.
#
# The window is found by its title and captured at whatever size it has, so that a change of the
# window's layout needs no change here.
#
# Usage: docs/make-harmonics-picture.sh [TORVANE-BINARY [OUTPUT.png]]
# Without a binary it builds one into build/ (tests and benchmarks off). It installs xvfb, xdotool
# and imagemagick when they are missing.
set -euo pipefail
source "$(dirname "$0")/../scripts/deps.sh"

binary=${1:-}
output=${2:-$torvane_root/docs/square-harmonics.png}
torvane_install_missing_packages xvfb xdotool imagemagick
if [ -z "$binary" ]; then
    torvane_install_missing_packages
    torvane_build "$torvane_root/build" -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=OFF
    binary=$torvane_root/build/src/torvane
fi

# Wide enough for the main window and the spectrum window side by side: a window reaching past
# the screen's edge would be captured cut off.
readonly screen_size=1920x1200
readonly settle_s=2 # about a dozen frames of 0.15 s each, the readouts steady

scratch=$(mktemp -d)
xvfb_pid=
scope_pid=
cleanup() {
    [ -n "$scope_pid" ] && kill "$scope_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "make-harmonics-picture: $*" >&2
    exit 1
}

# Xvfb picks a free display and writes its number on descriptor 3.
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || {
    cat "$scratch/xvfb.log" >&2
    fail "Xvfb did not start"
}
DISPLAY=:$(cat "$scratch/display")
export DISPLAY

# French regional settings for the numbers (decimal comma), as in the README's screenshot; Qt
# takes them from LC_NUMERIC even where the system has no French locale generated.
env -u LC_ALL LC_CTYPE=C.UTF-8 LC_NUMERIC=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$scratch" "$binary" --simulate --signal square --frequency 500 --spectrum \
    >"$scratch/torvane.log" 2>&1 &
scope_pid=$!

# By process and title together (--all): xdotool otherwise takes either alone, and the main
# window would answer.
window=
for _ in $(seq 100); do
    window=$(xdotool search --all --onlyvisible --pid "$scope_pid" --name '^Spectre$' \
        2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$scope_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || {
    cat "$scratch/torvane.log" >&2
    fail "the spectrum window did not appear"
}
sleep "$settle_s"

eval "$(xdotool getwindowgeometry --shell "$window")"
if [ $((X + WIDTH)) -gt "${screen_size%x*}" ] || [ $((Y + HEIGHT)) -gt "${screen_size#*x}" ]; then
    fail "the spectrum window, ${WIDTH}x$HEIGHT at ($X, $Y), reaches past the screen"
fi
import -window "$window" "$scratch/picture.png"
size=$(identify -format '%wx%h' "$scratch/picture.png")
[ "$size" = "${WIDTH}x$HEIGHT" ] || fail "the picture is $size, the window ${WIDTH}x$HEIGHT"
mv "$scratch/picture.png" "$output"
echo "$output: $size"
