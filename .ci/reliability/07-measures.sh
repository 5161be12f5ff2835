#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The measurement window "Mesures", opened by --measurements, on a French, a German and an
# English desktop: under openbox on Xvfb it stands inside the screen beside the main window, the
# main screen is drawn, Ctrl+M on the main window closes it and Alt+F4 ends the program. On
# screens where the centred main window leaves no room beside it, at scales 1 and 2, under
# openbox and with no window manager: the main window moves, the two frames stand side by side
# inside the screen, and the level strip is the main window's. Under weston both windows are
# mapped with their pictures, the main screen is drawn, SIGTERM ends it.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

torvane_generate_locales
# A laptop's screen: openbox centres the main window, 656 pixels wide framed, which leaves 355
# pixels on each side, room for the measurement window (331 framed); 1280 would leave 312.
screen_width=1366
screen_height=768
measures_name=Mesures

# The window that holds the one given among the root window's children: its window manager's
# frame, or the window itself where none runs.
top_level() {
    local id=$1 parent root
    root=$(timeout 5 xwininfo -root | awk '/Window id:/ { print $4; exit }')
    while :; do
        parent=$(timeout 5 xwininfo -tree -id "$id" | awk '/Parent window id:/ { print $4 }')
        [ -n "$parent" ] || fail "xwininfo gave no parent of window $id"
        [ "$((parent))" -ne "$((root))" ] || break
        id=$parent
    done
    echo "$((id))"
}

# The top-level window under the point (x, y) of the display, the pointer moved there.
top_level_at() {
    local under
    under=$(timeout 10 xdotool mousemove --sync "$1" "$2" getmouselocation --shell |
        sed -n 's/^WINDOW=//p') || true
    [ -n "$under" ] || fail "xdotool gave no window under ($1, $2)"
    top_level "$under"
}

# Under openbox: both windows framed, the measurement window inside the screen and clear of the
# main one, the main screen's pixels, Ctrl+M closes the measurement window, Alt+F4 the program.
check_on_x11() {
    local locale=$1 name=measures-${1%%.*} side mx my mw mh main_frame sx sy sw sh side_frame
    local fx fy fw fh mfx mfw
    step "measures ($locale): --measurements under openbox on a ${screen_width}x$screen_height screen"
    LANG=$locale LC_ALL=$locale start_window xcb "$name" --measurements
    # The measurement window is side, its client area sx sy sw sh, framed at side_frame.
    find_main_and_side_window "under openbox" "$measures_name"
    read -r fx fy fw fh <<<"$side_frame"
    ((fx >= 0 && fy >= 0 && fx + fw <= screen_width && fy + fh <= screen_height)) ||
        fail "the Mesures window, framed at $side_frame, leaves the screen"
    read -r mfx _ mfw _ <<<"$main_frame"
    ((fx >= mfx + mfw)) ||
        fail "the Mesures window, framed at $side_frame, is not right of the main one," \
            "framed at $main_frame, where the screen has room"
    place_screen
    screenshot "$name-x11"
    check_screen "$name-x11" "${start_picture[@]}"

    step "measures ($locale): Ctrl+M on the main window closes the Mesures window, Alt+F4 the program"
    expect_key_closes "$window" ctrl+m "$measures_name" "$side"
    end_with_alt_f4 "on $locale"
    summary "measures ($locale, openbox): main at $mx $my $mw $mh (framed $main_frame)," \
        "Mesures at $sx $sy $sw $sh (framed $side_frame), both x y width height;" \
        "screen pixels, Ctrl+M closed Mesures, Alt+F4 ended with status 0"
}

# Whether weston shows both windows of the program, each with its picture.
both_windows_mapped() {
    dump_scene_graph "$1" && mapped_view "$1" "Oscilloscope sur port" >/dev/null &&
        mapped_view "$1" "Mesures'" >/dev/null
}

# Under weston: both windows mapped with a buffer of the program's, the main screen's pixels,
# frames sampled, SIGTERM. Qt cannot place a window under Wayland: weston chooses where.
check_on_wayland() {
    local locale=$1 name=measures-${1%%.*} scene main_place measures_place
    scene="$artefacts/$name-scene-graph.txt"
    step "measures ($locale): --measurements under weston"
    LANG=$locale LC_ALL=$locale start_window wayland "$name-wayland" --measurements
    wait_for_lines "$window_log" 'frame sampled' 1 20 "a frame sampled under weston"
    wait_until 20 "weston to show the main and the Mesures window of the program" \
        both_windows_mapped "$scene"
    main_place=$(mapped_view "$scene" "Oscilloscope sur port")
    measures_place=$(mapped_view "$scene" "Mesures'")
    find_screen_on_output "$name-wayland" \
        "the main window at $main_place and the Mesures window at $measures_place"
    screenshot "$name-wayland"
    check_screen "$name-wayland" "${start_picture[@]}"
    kill -TERM "$program"
    expect_clean_end 10 "under weston on $locale"
    summary "measures ($locale, weston): main at $main_place, Mesures at $measures_place," \
        "$(grep -c 'frame sampled' "$window_log") frames sampled, screen pixels," \
        "SIGTERM ended it with status 0"
}

# Where the main window, centred on a screen of the size given, leaves no room for the measurement
# window on either side: the main window moves as little as lets both fit, the measurement window
# stands right of it, both frames inside the screen and clear of each other; the level strip
# (PaintBox1, at (8, 8) and 9 x 385 in the main window) is the main window's, where a drag goes;
# the main screen's pixels, drawn scale times as big; SIGTERM ends it. Sizes are the display's
# own pixels.
check_placement() {
    local size=$1 scale=$2 name="measures-place-$1-scale$2-$window_manager" side main_frame
    local width=${1%x*} height=${1#*x} mx my mw mh sx sy sw sh side_frame fx fy fw fh
    local mfx mfy mfw mfh strip_x strip_y strip_window main_window frame x0 y0 w0 h0 frames
    local first=${#started[@]}
    # The screen of this check, which find_main_and_side_window holds the windows inside.
    local screen_width=$width screen_height=$height
    step "measures: --measurements on a $size screen at scale $scale," \
        "window manager: $window_manager"
    start_xvfb "$name-" "$size"
    [ "$window_manager" != openbox ] || start_openbox "$name-"
    QT_SCALE_FACTOR=$scale start_window xcb "$name" --measurements
    find_main_and_side_window "on the $size screen" "$measures_name"
    read -r fx fy fw fh <<<"$side_frame"
    read -r mfx mfy mfw mfh <<<"$main_frame"
    for frame in "$main_frame" "$side_frame"; do
        read -r x0 y0 w0 h0 <<<"$frame"
        ((x0 >= 0 && y0 >= 0 && x0 + w0 <= width && y0 + h0 <= height)) ||
            fail "a window, framed at $frame, leaves the $size screen:" \
                "main framed at $main_frame, Mesures at $side_frame"
    done
    ((fx >= mfx + mfw || fx + fw <= mfx || fy >= mfy + mfh || fy + fh <= mfy)) ||
        fail "the Mesures window, framed at $side_frame, covers the main one," \
            "framed at $main_frame"
    ((fx >= mfx + mfw)) ||
        fail "the Mesures window, framed at $side_frame, is not right of the main one," \
            "framed at $main_frame, which could move left to make room for it"
    strip_x=$((mx + 12 * scale))
    strip_y=$((my + 200 * scale))
    strip_window=$(top_level_at "$strip_x" "$strip_y")
    main_window=$(top_level "$window")
    [ "$strip_window" = "$main_window" ] ||
        fail "the level strip, at ($strip_x, $strip_y), shows window $strip_window, not the" \
            "main window's $main_window"
    screen_x=$((mx + screen_left_px * scale))
    screen_y=$((my + screen_top_px * scale))
    frames=$(grep -c 'frame sampled' "$window_log") || true
    wait_for_lines "$window_log" 'frame sampled' $((frames + 2)) 20 \
        "two more frames sampled before $name.png"
    grab_display "$artefacts/$name.png"
    convert "$artefacts/$name.png" \
        -crop "$((screen_px * scale))x$((screen_px * scale))+$screen_x+$screen_y" +repage \
        -sample "$((100 / scale))%" -depth 8 -compress none "$artefacts/$name-screen.ppm"
    check_screen "$name" "${start_picture[@]}"
    kill -TERM "$program"
    expect_clean_end 10 "on the $size screen at scale $scale"
    # This check's X server and window manager, which the next check does not need.
    kill "${started[@]:first}" 2>/dev/null || true
    summary "measures ($size, scale $scale, window manager: $window_manager): main at $mx $my" \
        "$mw $mh (framed $main_frame), Mesures at $sx $sy $sw $sh (framed $side_frame), both" \
        "x y width height in the display's pixels; the level strip the main window's, screen" \
        "pixels, SIGTERM ended it with status 0"
}

window_manager=openbox
start_xvfb measures- "${screen_width}x$screen_height"
start_openbox measures-
for locale in "${torvane_locales[@]}"; do
    check_on_x11 "$locale"
done

# weston places each new window at random in its output, from a generator it never seeds: the
# same places at every run. On this output each run's Mesures window falls clear of the main
# screen; on 1024 by 768 the first covers its left part.
start_weston 1920 1080
for locale in "${torvane_locales[@]}"; do
    check_on_wayland "$locale"
done

# A screen of 1280 x 1024 at scale 1, and one of 2560 x 1600 at scale 2, which is 1280 x 800 for
# the program: centred, the main window leaves some 310 pixels on each side, short of the
# measurement window's 331.
for window_manager in openbox none; do
    check_placement 1280x1024 1
    check_placement 2560x1600 2
done
