#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/screenshot.png: runs the real program on the simulated converter under a private
# Xvfb server (no window manager, so the picture is the window's client area alone), sets the
# trigger, freezes a trace, memorises it, lets the live trace run on with the other edge so that
# it stands beside the memorised one, and captures the window.
#
# Usage: docs/make-screenshot.sh [TORVANE-BINARY [OUTPUT.png]]
# Without a binary it builds one into build/ (tests and benchmarks off). It installs xvfb, xdotool
# and imagemagick when they are missing.
set -euo pipefail
source "$(dirname "$0")/picture-lib.sh"

picture_binary "${1:-}"
output=${2:-$torvane_root/docs/screenshot.png}

# The window's client area and the centres of the controls used, in its own pixels (the window
# layout is fixed; see src/window/tform1_layout.cpp).
readonly client_size=654x433
readonly trigger_slider=(502 308)  # TrackBar5
readonly edge_panel=(436 308)      # Panel9, the trigger edge
readonly capture_button=(456 368)  # Capture
readonly memorise_button=(534 368) # Memorise ("Mém")
readonly screen_at_t1=(136 250)    # Image1 at column 114, where cursor T1 stands from the start
readonly trigger_level=64          # converter units: 2.56 V, the sine's mid-level
readonly settle_s=1.5              # several frames of about 0.15 s each

picture_display 1024x768
picture_program --signal sine --frequency 250
picture_window '^Oscilloscope sur port'

click() { # x y: a left click at the window's own pixel (x, y)
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}

sleep "$settle_s"
# The slider takes the focus with the click; Home then brings it to 0 whatever the click did.
click "${trigger_slider[@]}"
xdotool key Home
xdotool key --delay 20 --repeat "$trigger_level" Right
sleep "$settle_s"

click "${capture_button[@]}" # pause: the frozen trace is kept
sleep "$settle_s"
click "${memorise_button[@]}"
click "${capture_button[@]}" # sampling again
click "${edge_panel[@]}"     # rising edge: the live trace moves half a period on
# A click on the screen redraws it with the memorised trace in its own colour; at column 114 it
# leaves cursor T1 where it stood.
click "${screen_at_t1[@]}"
xdotool mousemove --window "$window" 0 0
sleep "$settle_s"

import -window "$window" "$scratch/screenshot.png"
size=$(identify -format '%wx%h' "$scratch/screenshot.png")
[ "$size" = "$client_size" ] || fail "the picture is $size, expected $client_size"
mv "$scratch/screenshot.png" "$output"
echo "$output: $size"
