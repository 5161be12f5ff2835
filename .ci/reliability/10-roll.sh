#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rolling display, "Défilement", started by --trigger roll over a simulated sine of 1 Hz, on a
# French, a German and an English desktop. Under openbox on Xvfb: the screen fills from its right
# edge, the leftmost division still empty early on, and after a few seconds it is full and the
# picture moves; a click on Capture holds it still; a second click and three on the mS / Div "−"
# take it to 1 s a division: the screen empties and fills again from the right at 38 columns a
# second; Alt+F4 ends the program. Under weston, the trigger window open beside it: both windows
# shown, the screen filling from the right and moving, SIGTERM.
#
# A roll reports no frame, so --timing says nothing here: the screenshots themselves tell when the
# roll shows, by the pixels of its trace.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

torvane_generate_locales

# A sine of 1 Hz, 2 V either side of 2.56 V (codes 14 to 114, rows 168 to 15 of the screen):
# slow enough to roll as a chart recorder shows it, one period a screen at the roll's first time
# base of 100 ms a division. start_window gives the DC input first: the parser takes an option's
# last value, and these replace its signal.
roll_input=(--simulate --signal sine --frequency 1 --trigger roll)
trace="trace-over-background"

# The time one column of the screen holds, in microseconds, at 100 ms and at 1 s a division
# (38 columns a division), and how long the screen takes to fill its first nine divisions at
# 100 ms: until then the leftmost division is empty.
column_us_100ms=2632
columns_per_s_1s=38
first_nine_divisions_us=900000

# Where the clicks go in the main window's client area, from the layout of tform1_layout.cpp:
# Capture at (8, 344) in Panel5, 73 × 33, and the mS / Div "−" (Button2) at (8, 24) in GroupBox1,
# 25 × 25, which stands at (88, 112) in Panel5; Panel5 stands at (412, 8).
capture_click=(456 368)
slower_click=(520 156)

# Takes a screenshot of the display into NAME.png and keeps its screen, at (screen_x, screen_y),
# as plain PPM in NAME-screen.ppm; sets grabbed_from and grabbed_to to the clock's microseconds
# before and after, between which the picture was taken. Unlike the library's screenshot, it
# waits for no frame: a roll has none.
roll_screenshot() {
    local name=$1
    grabbed_from=$(now_us)
    grab_display "$artefacts/$name.png"
    grabbed_to=$(now_us)
    cut_out "$artefacts/$name.png" "$screen_px" "$screen_px" "$screen_x" "$screen_y" \
        "$artefacts/$name-screen.ppm"
}

# Prints how many of the columns X1 to X2 of the screenshot NAME hold trace pixels, and the
# leftmost that does (-1 where none does).
trace_columns() {
    local name=$1 first=$2 last=$3 line
    line=$("$screen_check" check "$artefacts/$name-screen.ppm" \
        "columns $first $last $trace 0 $screen_px") ||
        fail "screen-check could not count the trace columns of $name.png"
    awk '{ match($0, /: [0-9]+ columns/); count = substr($0, RSTART + 2, RLENGTH - 10)
        leftmost = -1; if (match($0, /the leftmost [0-9]+/)) leftmost = substr($0, RSTART + 13)
        print count, leftmost }' <<<"$line"
}

# Waits at most 20 s for the screenshot NAME-N (N = 1, 2, …) whose screen shows the trace in ten
# columns or more, the roll having drawn some turns, then checks that it stands at the screen's
# right edge and, where the screenshots were close enough in time to tell, that the leftmost
# division is still empty. The screenshot before showed fewer than ten columns, a few
# milliseconds of roll: at 100 ms a division the trace has grown from them for no longer than
# from the start of that screenshot to the end of this one. Sets first_shot and early_check.
wait_for_first_trace() {
    local name=$1 since=$2 deadline count leftmost shot=0 span_us
    deadline=$(($(now_us) + 20000000))
    while :; do
        shot=$((shot + 1))
        roll_screenshot "$name-$shot"
        read -r count leftmost <<<"$(trace_columns "$name-$shot" 0 $((screen_px - 1)))"
        [ "$count" -lt 10 ] || break
        # The last two of the screenshots waited through are kept.
        rm -f "$artefacts/$name-$((shot - 2))".png "$artefacts/$name-$((shot - 2))-screen.ppm"
        [ "$(now_us)" -lt "$deadline" ] ||
            fail "waited 20 s for the roll's trace on the screen (last: $name-$shot.png, $count" \
                "columns with trace pixels)"
        since=$grabbed_from
    done
    first_shot=$name-$shot
    check_screen "$first_shot" "columns 368 377 $trace 9 10"
    span_us=$((grabbed_to - since + 10 * column_us_100ms))
    if [ "$span_us" -lt "$first_nine_divisions_us" ]; then
        check_screen "$first_shot" "columns 0 37 $trace 0 0"
        early_check="from the right, its leftmost column $leftmost and the first division empty"
        early_check+=" $((span_us / 1000)) ms or less after it began"
    else
        early_check="from the right, its leftmost column $leftmost; the first division not"
        early_check+=" checked: $((span_us / 1000)) ms between the screenshots"
    fi
}

# Whether the screenshot NAME shows the screen full: most columns with trace pixels (the
# graticule's, the cursors' and the ticks' may have none).
screen_full() {
    roll_screenshot "$1"
    "$screen_check" check "$artefacts/$1-screen.ppm" "columns 0 377 $trace 340 378" >/dev/null
}

# Checks that the roll is live: waits at most 10 s for the screen to be full, a second of roll at
# 100 ms a division, then takes another screenshot a second later, full too, which must differ.
expect_moving() {
    local name=$1 differing
    wait_until 10 "the roll to fill the screen ($name-1.png)" screen_full "$name-1"
    sleep 1
    roll_screenshot "$name-2"
    check_screen "$name-2" "columns 0 377 $trace 340 378"
    differing=$(screens_differ_by "$name-1" "$name-2")
    [ "$differing" != 0 ] ||
        fail "the roll stood still: the screens of $name-1.png and $name-2.png are the same"
    moved_by=$differing
}

# Waits at most 10 s for two screenshots half a second apart with the same screen, then checks
# that a third a second later still has it: the roll holds still.
expect_held() {
    local name=$1 deadline pair=0 differing
    deadline=$(($(now_us) + 10000000))
    roll_screenshot "$name-0"
    while :; do
        pair=$((pair + 1))
        sleep 0.5
        roll_screenshot "$name-$pair"
        differing=$(screens_differ_by "$name-$((pair - 1))" "$name-$pair")
        [ "$differing" != 0 ] || break
        [ "$(now_us)" -lt "$deadline" ] ||
            fail "waited 10 s for the roll to hold still after Capture: $name-$pair.png still" \
                "differs from the one before in $differing pixels"
    done
    sleep 1
    roll_screenshot "$name-still"
    differing=$(screens_differ_by "$name-$pair" "$name-still")
    [ "$differing" = 0 ] ||
        fail "the frozen roll moved: $name-still.png differs from $name-$pair.png in" \
            "$differing pixels"
    check_screen "$name-still" "columns 0 377 $trace 340 378"
}

# Clicks the point (x, y) of the main window's client area. The pointer goes there from the
# pixel beside it: xdotool's --sync waits for a move, and none comes where it already is.
click_at() {
    bounded 10 "the click on $3" xdotool mousemove --sync $((window_x + $1 + 1)) \
        $((window_y + $2)) mousemove --sync $((window_x + $1)) $((window_y + $2)) click 1
}

# After the time base went to 1 s a division: waits at most 5 s for a screenshot whose screen
# is empty but for its rightmost 38 columns, and shows the trace there, then checks that two seconds later the trace has grown
# leftwards at 38 columns a second, the rate of 1 s a division (500 ms would give 76, 2 s 19).
# Sets refill to what was seen.
expect_refilled_at_one_second() {
    local name=$1 deadline shot=0 count leftmost first_left first_us later_left later_us rate
    deadline=$(($(now_us) + 5000000))
    while :; do
        shot=$((shot + 1))
        roll_screenshot "$name-$shot"
        read -r count leftmost <<<"$(trace_columns "$name-$shot" 0 339)"
        if [ "$count" -eq 0 ]; then
            read -r count leftmost <<<"$(trace_columns "$name-$shot" 0 $((screen_px - 1)))"
            [ "$count" -eq 0 ] || break
        fi
        [ "$(now_us)" -lt "$deadline" ] ||
            fail "waited 5 s for the screen to empty and fill again from the right at 1 s a" \
                "division (last: $name-$shot.png)"
    done
    first_left=$leftmost
    first_us=$(((grabbed_from + grabbed_to) / 2))
    sleep 2
    roll_screenshot "$name-later"
    later_us=$(((grabbed_from + grabbed_to) / 2))
    read -r count later_left <<<"$(trace_columns "$name-later" 0 $((screen_px - 1)))"
    check_screen "$name-later" "columns 0 37 $trace 0 0"
    rate=$(((first_left - later_left) * 1000000 / (later_us - first_us)))
    ((rate * 10 >= columns_per_s_1s * 7 && rate * 10 <= columns_per_s_1s * 13)) ||
        fail "at 1 s a division the trace grew by $rate columns a second, from column" \
            "$first_left ($name-$shot.png) to $later_left ($name-later.png), not about" \
            "$columns_per_s_1s"
    refill="empty but its rightmost columns, then grew leftwards at $rate columns a second"
}

# Under openbox: the roll filling and moving, Capture, 1 s a division, Alt+F4.
check_on_openbox() {
    local locale=$1 name=roll-${1%%.*} window started_us first_shot early_check moved_by refill
    step "roll ($locale): --trigger roll over a sine of 1 Hz under openbox"
    started_us=$(now_us)
    LANG=$locale LC_ALL=$locale start_window xcb "$name" "${roll_input[@]}"
    find_window "under openbox" --onlyvisible
    wait_until 20 "openbox to frame the main window" framed "$window"
    place_screen
    [ "$window_width x $window_height" = "654 x 433" ] ||
        fail "the window is $window_width x $window_height, not the 654 x 433 its clicks assume"
    wait_for_first_trace "$name-start" "$started_us"
    expect_moving "$name-moving"

    step "roll ($locale): Capture holds the roll still"
    click_at "${capture_click[@]}" Capture
    expect_held "$name-held"

    step "roll ($locale): Capture again, then mS / Div − three times, to 1 s a division"
    click_at "${capture_click[@]}" "Capture, again"
    for _ in 1 2 3; do
        click_at "${slower_click[@]}" "the mS / Div −"
    done
    expect_refilled_at_one_second "$name-1s"

    step "roll ($locale): Alt+F4 ends the program"
    end_with_alt_f4 "on $locale"
    summary "roll ($locale, openbox): the screen filled $early_check ($first_shot.png); full" \
        "and moving ($moved_by pixels in a second); held still by Capture; at 1 s a division" \
        "$refill; Alt+F4 ended it with status 0"
}

# Under weston, which places the windows itself and has no input device: both windows shown,
# the screen found by its background, filling from the right and moving, SIGTERM.
check_on_wayland() {
    local locale=$1 name=roll-${1%%.*}-wayland scene started_us first_shot early_check
    local moved_by main_place trigger_place
    scene="$artefacts/$name-scene-graph.txt"
    step "roll ($locale): --trigger roll over a sine of 1 Hz under weston"
    started_us=$(now_us)
    LANG=$locale LC_ALL=$locale start_window wayland "$name" "${roll_input[@]}" --trigger-window
    wait_until 20 "weston to show the main and the Déclenchement window of the program" \
        main_and_window_shown "$scene" Déclenchement
    main_place=$(mapped_view "$scene" "Oscilloscope sur port" shown)
    trigger_place=$(mapped_view "$scene" "Déclenchement'" shown)
    find_screen_on_output "$name" \
        "the main window at $main_place and the trigger window at $trigger_place"
    wait_for_first_trace "$name-start" "$started_us"
    expect_moving "$name-moving"
    kill -TERM "$program"
    expect_clean_end 10 "under weston on $locale"
    summary "roll ($locale, weston): main at $main_place, Déclenchement at $trigger_place; the" \
        "screen filled $early_check ($first_shot.png); full and moving ($moved_by pixels in a" \
        "second); SIGTERM ended it with status 0"
}

step_started=$(now_us)
window_manager=openbox
start_xvfb roll-
start_openbox roll-
for locale in "${torvane_locales[@]}"; do
    check_on_openbox "$locale"
done

# weston places each new window at random in its output, from a generator it never seeds: the
# same places at every run. On this output, as in the trigger step, which opens the same two
# windows in the same order, the trigger window leaves the main window's screen clear in each of
# the three runs (in the first it covers a corner of the front panel).
start_weston 1600 1200
for locale in "${torvane_locales[@]}"; do
    check_on_wayland "$locale"
done
summary "roll: $((($(now_us) - step_started) / 1000000)) s"
