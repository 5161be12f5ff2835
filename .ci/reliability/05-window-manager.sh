#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager: openbox frames and activates the window, the display loop runs, a click
# moves T1, and the window manager's Alt+F4 closes the window.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

step "window manager: openbox frames the window, the display loop runs, a click, Alt+F4"
start_xvfb wm-
start_openbox ""
start_window xcb wm
find_window "under openbox" --onlyvisible
wait_until 20 "openbox to frame the window" framed "$window"
wait_for_lines "$window_log" 'frame sampled' 1 20 "a frame sampled under openbox"
activated=no
timeout 5 xprop -root _NET_ACTIVE_WINDOW | grep -qiw "$(printf '0x%x' "$window")" && activated=yes
place_screen
screenshot wm-window
check_screen wm-window "${start_picture[@]}"
click_t1_to_column_300 wm-window-after-click
# The window manager's own close binding, typed into the focused window.
bounded 10 "Alt+F4 typed" xdotool key --clearmodifiers alt+F4
expect_clean_end 10 "under openbox"
summary "window manager: framed by openbox (activated by it: $activated), screen pixels," \
    "T1 moved by a click, closed by Alt+F4 with status 0"
