#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The trigger window "Déclenchement", opened by --trigger-window, over a simulated square wave
# that the trigger holds still, on a French, a German and an English desktop. Under openbox on
# Xvfb: the window mapped, titled, inside the screen and clear of the main window; the main
# screen pixel for pixel the same from frame to frame, the lime mark and the rising edge on the
# trigger's column, the light lit. Clicks and keys: Normal, the level set out of the signal's
# reach, the light amber while the screen holds its trace; Auto, the light off and the picture
# moving; Ctrl+D closes the window, Alt+F4 ends the program. With no window manager, once: the
# windows, the still picture and the light. Under weston: both windows shown with their
# pictures, the picture still, SIGTERM.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

torvane_generate_locales
# Room right of the centred main window (656 pixels wide framed) for the trigger window (359).
screen_width=1440
screen_height=768
trigger_name=Déclenchement
# The trigger window's client area as the clicks below find its controls: its layout is made
# of the program's own French captions in the front panel's font, the same on every desktop.
trigger_size="357 x 306"
normal_click=(130 52)
auto_click=(55 52)

# A square wave of 500 Hz between 0.56 and 4.56 V (the default amplitude of 2 V about 2.56 V),
# on the rising edge at 2.56 V, the trigger at 50 % of the screen. start_window gives the DC
# input first: the parser takes an option's last value, and these replace its signal.
#
# Why the picture standing still means something: each frame is 2800 samples at 19 kHz, 73.7
# periods, and starts whenever the display loop starts it, the simulated converter giving the
# signal as it stands at the clock's time of each sample; drawn from the frame's sample 1400, as
# without a trigger, the square would be shifted by a different part of its period at each frame
# (the step sees it move in Auto, below, where the level is out of reach). Drawn from the
# trigger, it stands still. At
# 500 Hz the period is 38 samples, one division at 2 ms/div where a sample is a column: the
# falling edge is a whole 19 samples after the rising one, and every triggered frame is drawn
# with the same pixels. At 1 kHz the half period is 9.5 samples, and the falling edges move by
# a column from one frame to the next with the phase of the sampling inside the period, as on
# any scope that does not interpolate.
square_input=(--simulate --signal square --frequency 500 --level 2.56 --edge rising
    --trigger-position 50 --trigger-window)

# The screen of the triggered square: 4.56 V is code 114, drawn at row
# 189 - (114 × 196) div 128 = 15, and 0.56 V code 14 at row 168; every column but the
# edges' shows one of the two. The mark at 50 % of the 378 columns stands on column 189, a
# triangle pointing down to its tip on row 3; its widest row, row 0, is painted over at the
# first sweep: the full redraw leaves the pen opaque, and the first sweep's first pass redraws
# the trace of before any frame, all on row 0, across the top of the screen (a later redraw, as a
# click on the screen makes one, shows the mark whole).
square_picture=(
    "row 15 trace-over-background 150 230" "row 168 trace-over-background 150 230"
    "row 14 trace-over-background 0 0" "row 169 trace-over-background 0 0"
    "row 1 lime 5 5" "at 187 1 lime" "at 191 1 lime"
    "row 2 lime 3 3" "at 188 2 lime" "at 190 2 lime"
    "row 3 lime 1 1" "at 189 3 lime" "row 4 lime 0 0"
)
# The trigger sample, the first at or above the level, is the mark's column: the trace rises from
# the low sample on column 188 to the high one on 189.
edge_on_mark=(
    "at 188 168 trace-over-background" "at 188 15 background"
    "at 189 15 trace-over-background" "at 189 168 background"
)

# The colours of the trigger window's light, as trigger_window.cpp paints its 14 x 14 pixels:
# lime while frames trigger, amber while Normal waits, dark green when off.
light_pixels=196
light_lit='#00FF00'
light_waiting='#FFB000'
light_off='#004000'

# The pairs of screenshots taken again for samples that came late, which the summary gives.
retaken=0

# The number of pixels of the colour given, as #RRGGBB, in the rectangle x y width height of the
# PNG file given.
colour_pixels() {
    local png=$1 colour=$2 x=$3 y=$4 width=$5 height=$6
    convert "$png" -crop "${width}x$height+$x+$y" +repage -depth 8 -format %c histogram:info:- |
        awk -v colour=" $colour " 'index(toupper($0), colour) { count = $1 + 0 }
            END { print count + 0 }'
}

# Whether the trigger window's light, in the client area x y width height of the display, is
# wholly the colour given and nothing else there is: a new screenshot of the display goes to
# NAME.png of the artefacts.
light_is() {
    local colour=$1 name=$2 place=$3 lit
    grab_display "$artefacts/$name.png"
    # shellcheck disable=SC2086 # the place is four numbers
    lit=$(colour_pixels "$artefacts/$name.png" "$colour" $place)
    [ "$lit" -eq "$light_pixels" ]
}

# Waits at most 10 s for the light to show the colour given, its words saying which state.
wait_for_light() {
    local colour=$1 state=$2 name=$3 place=$4
    wait_until 10 "the trigger window's light, at $place, to be $state ($colour) in $name.png" \
        light_is "$colour" "$name" "$place"
}

# Takes the screenshots FIRST and SECOND, each two frames after the last, and fails unless their
# screens are the same pixel for pixel; the words given say what they show. A sample that comes
# late is taken later in the signal's period than its place on the screen says, which moves an
# edge: on a loaded machine the frames between the two may have some. Where they did, and only
# then, another pair is taken, up to 20 (under a busy process per processor a check took 7),
# unless the frame shown is the one kept, which no late sample can change.
expect_still() {
    local first=$1 second=$2 what=$3 kept=${4:-} differing from late pair
    for ((pair = 1; pair <= 20; pair++)); do
        from=$(wc -l <"$window_log")
        screenshot "$first"
        screenshot "$second"
        differing=$(screens_differ_by "$first" "$second")
        [ "$differing" != 0 ] || return 0
        late=$(late_samples_since "$from")
        if [ -n "$kept" ] || [ "$late" -eq 0 ]; then
            fail "$what moved: the screens of $first.png and $second.png differ in" \
                "$differing pixels, and the frames shown then had $late late samples"
        fi
        cp "$artefacts/$first.png" "$artefacts/$first-late-$pair.png"
        cp "$artefacts/$second.png" "$artefacts/$second-late-$pair.png"
        retaken=$((retaken + 1))
    done
    fail "$what moved in 20 pairs of screenshots, each with late samples in its frames:" \
        "the machine is too loaded to sample the square on time"
}

# Finds the main and the trigger window the program opened, where given, waits for openbox,
# where it is window_manager, to frame both and for a frame sampled, and reads their places into
# the caller's variables: window and trigger, mx my mw mh and tx ty tw th their client areas,
# main_frame and trigger_frame their frames. Fails unless the trigger window is titled as it
# should, inside the screen and clear of the main window.
find_trigger_windows() {
    local side sx sy sw sh side_frame
    find_main_and_side_window "$1" "$trigger_name"
    trigger=$side tx=$sx ty=$sy tw=$sw th=$sh trigger_frame=$side_frame
    [ "$tw x $th" = "$trigger_size" ] ||
        fail "the $trigger_name window is $tw x $th, not the $trigger_size its clicks assume"
}

# The still picture of the triggered square, its mark and edge, and the lit light, in the
# screenshots NAME-still-1 and -2.
check_still_square() {
    local name=$1
    place_screen
    expect_still "$name-still-1" "$name-still-2" "the triggered square"
    check_screen "$name-still-2" "${square_picture[@]}" "${edge_on_mark[@]}"
    wait_for_light "$light_lit" "lit, Déclenché" "$name-light-lit" "$tx $ty $tw $th"
}

# Under openbox: the windows and the still picture, then the clicks and keys.
check_on_openbox() {
    local locale=$1 name=trigger-${1%%.*} window trigger mx my mw mh main_frame tx ty tw th
    local trigger_frame held_shift attempt moved=no
    step "trigger ($locale): --trigger-window over a square wave under openbox"
    LANG=$locale LC_ALL=$locale start_window xcb "$name" "${square_input[@]}"
    find_trigger_windows "under openbox"
    check_still_square "$name"

    step "trigger ($locale): Normal, then the level out of reach: the light amber, the trace kept"
    bounded 10 "the click on Normal" xdotool mousemove --sync \
        $((tx + normal_click[0])) $((ty + normal_click[1])) click 1
    # Every frame still triggers, and Normal draws it as Auto did.
    expect_still "$name-normal-1" "$name-normal-2" "the triggered square in Normal"
    check_screen "$name-normal-2" "${square_picture[@]}" "${edge_on_mark[@]}"
    # A press on the level strip gives the level's slider the focus without moving the level;
    # End takes it to the top of the scale, 5.12 V, above the square's 4.56. The main window is
    # made active first, so that the key goes where the press left the focus.
    bounded 10 "the click on the level strip" xdotool windowactivate --sync "$window" \
        mousemove --sync $((mx + 12)) $((my + 200)) click 1
    bounded 10 "End typed into the main window" xdotool key --clearmodifiers End
    wait_for_light "$light_waiting" "amber, En attente (Normal, the level out of reach)" \
        "$name-light-waiting" "$tx $ty $tw $th"
    # The kept frame: no new frame is drawn, the trace is not taken off the screen, and it stays
    # where it triggered, its edge on the mark; it differs from the last triggered picture only
    # by what late samples changed in the frames, as many pixels as the summary gives.
    expect_still "$name-held-1" "$name-held-2" "the frame Normal keeps" kept
    check_screen "$name-held-2" "${square_picture[@]}" "${edge_on_mark[@]}"
    held_shift=$(screens_differ_by "$name-normal-2" "$name-held-2")

    step "trigger ($locale): Auto with the level out of reach: the light off, the picture moves"
    bounded 10 "the click on Auto" xdotool mousemove --sync \
        $((tx + auto_click[0])) $((ty + auto_click[1])) click 1
    wait_for_light "$light_off" "off (Auto, nothing triggers)" "$name-light-off" \
        "$tx $ty $tw $th"
    # Untriggered, each frame is drawn from wherever its sample 1400 falls in the period, one of
    # its 38 samples: nine screenshots alike would be a picture that stands still without the
    # trigger, and the stillness seen with it would prove nothing.
    screenshot "$name-moving-0"
    for attempt in 1 2 3 4 5 6 7 8; do
        screenshot "$name-moving-$attempt"
        [ "$(screens_differ_by "$name-moving-0" "$name-moving-$attempt")" = 0 ] || {
            moved=yes
            break
        }
    done
    [ "$moved" = yes ] ||
        fail "the untriggered square stood still through 9 screenshots: the stillness seen" \
            "with the trigger proves nothing"

    step "trigger ($locale): Ctrl+D closes the $trigger_name window, Alt+F4 the program"
    expect_key_closes "$window" ctrl+d "$trigger_name" "$trigger"
    end_with_alt_f4 "on $locale"
    summary "trigger ($locale, openbox): main at $mx $my $mw $mh (framed $main_frame)," \
        "$trigger_name at $tx $ty $tw $th (framed $trigger_frame); the square still, the mark" \
        "and the edge on column 189, lit; Normal, level at the top: amber, the kept trace still" \
        "(its edge on the mark, $held_shift pixels off the last triggered picture); Auto: off," \
        "moved by screenshot $attempt; Ctrl+D closed $trigger_name, Alt+F4 ended with status 0"
}

# With no window manager the program places both windows itself.
check_without_window_manager() {
    local locale=$1 name=trigger-nowm-${1%%.*} window trigger mx my mw mh main_frame tx ty tw th
    local trigger_frame
    step "trigger ($locale): --trigger-window over a square wave with no window manager"
    LANG=$locale LC_ALL=$locale start_window xcb "$name" "${square_input[@]}"
    find_trigger_windows "with no window manager"
    check_still_square "$name"
    kill -TERM "$program"
    expect_clean_end 10 "with no window manager"
    summary "trigger ($locale, no window manager): main at $mx $my $mw $mh, $trigger_name at" \
        "$tx $ty $tw $th; the square still, the mark and the edge on column 189, lit;" \
        "SIGTERM ended it with status 0"
}

# Under weston, which places the windows itself: both shown, the trigger window's picture with
# its light lit, the main screen found by its background and still from frame to frame, its mark
# and edge, SIGTERM.
check_on_wayland() {
    local locale=$1 name=trigger-${1%%.*}-wayland scene main_place trigger_place place
    scene="$artefacts/$name-scene-graph.txt"
    step "trigger ($locale): --trigger-window over a square wave under weston"
    LANG=$locale LC_ALL=$locale start_window wayland "$name" "${square_input[@]}"
    wait_for_lines "$window_log" 'frame sampled' 1 20 "a frame sampled under weston"
    wait_until 20 "weston to show the main and the $trigger_name window of the program" \
        main_and_window_shown "$scene" "$trigger_name"
    main_place=$(mapped_view "$scene" "Oscilloscope sur port" shown)
    trigger_place=$(mapped_view "$scene" "$trigger_name'" shown)
    place=$(view_rectangle "$scene" "$trigger_name")
    wait_for_light "$light_lit" "lit, Déclenché" "$name-light-lit" "$place"
    find_screen_on_output "$name" \
        "the main window at $main_place and the $trigger_name window at $trigger_place"
    expect_still "$name-still-1" "$name-still-2" "the triggered square under weston"
    check_screen "$name-still-2" "${square_picture[@]}" "${edge_on_mark[@]}"
    kill -TERM "$program"
    expect_clean_end 10 "under weston on $locale"
    summary "trigger ($locale, weston): main at $main_place, $trigger_name at $trigger_place," \
        "$(grep -c 'frame sampled' "$window_log") frames sampled, lit, the square still, the" \
        "mark and the edge on column 189, SIGTERM ended it with status 0"
}

window_manager=openbox
start_xvfb trigger- "${screen_width}x$screen_height"
start_openbox trigger-
for locale in "${torvane_locales[@]}"; do
    check_on_openbox "$locale"
done

# Once, on the program's own language: the X server and window manager above make way for a
# bare one.
kill "${started[@]}" 2>/dev/null || true
window_manager=none
start_xvfb trigger-nowm- "${screen_width}x$screen_height"
check_without_window_manager "${torvane_locales[0]}"

# weston places each new window at random in its output, from a generator it never seeds: the
# same places at every run. On this output the trigger window falls clear of the main one in
# each of the three runs; on 1920 by 1080 it covers the main screen in the first two.
start_weston 1600 1200
for locale in "${torvane_locales[@]}"; do
    check_on_wayland "$locale"
done
summary "trigger: $retaken pairs of screenshots taken again where frames had late samples"
