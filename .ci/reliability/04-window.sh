#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real window on an X server without a window manager, its pixels read from a
# screenshot, a click on the screen, Ctrl+C and the clipboard, the close box.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

step "end to end: the window on Xvfb with a DC input"
c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -o "$artefacts/close-window" \
    .ci/close_window.cpp -lX11
start_xvfb ""
start_window xcb window
find_window "on Xvfb"
place_screen
[ "$window_width x $window_height" = "654 x 433" ] ||
    fail "the window is $window_width x $window_height"
screenshot window
check_screen window "${start_picture[@]}"

step "end to end: a left click on the screen moves T1 to its column"
click_t1_to_column_300 window-after-click

step "end to end: Ctrl+C offers the screen picture on the clipboard, as image/png among others"
bounded 10 "Ctrl+C typed into the focused window" \
    xdotool windowfocus --sync "$window" key ctrl+c
# Sets targets to what the clipboard offers, when something is on it.
clipboard_targets() { targets=$(timeout 2 xclip -selection clipboard -t TARGETS -o 2>/dev/null); }
# The key waits for the display loop's next message pumping, after the frame it is sampling.
wait_until 10 "something on the clipboard" clipboard_targets
grep -qx image/png <<<"$targets" || fail "the clipboard offers no image/png: $targets"
timeout 10 xclip -selection clipboard -t image/png -o >"$artefacts/clipboard.png" ||
    fail "xclip gave no image/png within 10 s"
# The DC input draws the same picture at every sweep: the screen as shown now is the one copied.
screenshot window-after-copy
differing=$(compare -metric AE "$artefacts/clipboard.png" "$artefacts/window-after-copy-screen.ppm" \
    null: 2>&1) || true
[ "$differing" = 0 ] || fail "the copied picture differs from the screen in $differing pixels"

step "end to end: the close box ends the program with status 0"
bounded 10 "the close request" "$artefacts/close-window" "$window"
expect_clean_end 10 "after its close box"
summary "end to end: screen pixels, T1 moved by a click, Ctrl+C's picture, closed with status 0;" \
    "screenshots in $artefacts"
