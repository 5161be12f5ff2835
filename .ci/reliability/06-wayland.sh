#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a Wayland compositor: weston's headless output, which never activates the window; frames
# sampled, the picture read from a screenshot, the end on SIGTERM.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

step "Wayland: weston's headless compositor, no input device, nothing activates the window"
start_weston 1024 768
start_window wayland wayland
wait_for_lines "$window_log" 'frame sampled' 1 20 "a frame sampled under weston"
# weston places the window where it likes: the checker finds the screen by its background.
grab_display "$artefacts/wayland-output.png"
corner=$(convert "$artefacts/wayland-output.png" -depth 8 -compress none ppm:- |
    "$screen_check" find -) || fail "no screen of $screen_px pixels in the Wayland screenshot"
read -r screen_x screen_y <<<"$corner"
screenshot wayland-window
check_screen wayland-window "${start_picture[@]}"
# Without an input device no pointer can reach the close box, and no client may ask weston to
# close another's window: SIGTERM is the stop that can be sent.
kill -TERM "$program"
expect_clean_end 10 "under weston"
summary "Wayland: $(grep -c 'frame sampled' "$window_log") frames sampled under weston without" \
    "activation, screen pixels, SIGTERM ended it with status 0"
