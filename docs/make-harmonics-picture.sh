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
source "$(dirname "$0")/picture-lib.sh"

picture_binary "${1:-}"
output=${2:-$torvane_root/docs/square-harmonics.png}

# Wide enough for the main window and the spectrum window side by side: a window reaching past
# the screen's edge would be captured cut off.
readonly screen_size=1920x1200
readonly settle_s=2 # about a dozen frames of 0.15 s each, the readouts steady

picture_display "$screen_size"
picture_program --signal square --frequency 500 --spectrum
picture_window '^Spectre$'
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
