#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The spectrum window "Spectre", opened by --spectrum, over a simulated square wave of 1 kHz, on
# a French, a German and an English desktop. Under openbox on Xvfb: the window mapped, titled,
# inside a laptop's screen and clear of the main window; its plot found in a screenshot by its
# background, the fundamental the highest line and on the column of 1 kHz, the odd harmonics up
# to 9 kHz at their levels, the even ones and the noise well under them; a click on the plot
# draws the cursor's red line on the column clicked; Ctrl+F in the window closes it and leaves
# the main window, Ctrl+F on the main window opens it again with its spectrum; Alt+F4 ends the
# program. Under weston: both windows shown, the plot and its lines the same, SIGTERM.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/lib.sh"

torvane_generate_locales
# The users' common laptop screen. openbox centres the main window, 656 pixels wide framed, and
# the program moves it left to make room for the spectrum window beside it.
screen_width=1366
screen_height=768
fourier_name=Spectre
trace="trace-over-background"

# A square wave of 1 kHz, 2 V either side of 2.56 V: its fundamental at 1.8 V RMS (+5.1 dBV),
# its odd harmonics at a third, a fifth ... of it. start_window gives the DC input first: the
# parser takes an option's last value, and these replace its signal.
fourier_input=(--simulate --signal square --frequency 1000 --spectrum)

# The plot's size, which the core sets (its height is being changed: every row below is worked
# out from it), and its axes: 20 Hz a column from 0 Hz, and 90 dB from its top row to its bottom
# one, +10 to -80 dBV.
read -r plot_width plot_height <<<"$("$screen_check" plot-size)"
[ -n "$plot_height" ] || fail "screen-check gave no size of the plot"
hz_per_column=20
plot_db=90

# The rows of the plot that tenths of a decibel take, rounded down.
rows_of() { echo $(($1 * (plot_height - 1) / (plot_db * 10))); }

# The column of the frequency given in hertz.
column_of() { echo $(($1 / hz_per_column)); }

# The Hann window, the spectrum's default, shows a line that falls between two bins up to 1.42 dB
# low on the plot: 2800 samples at 2/38 ms make bins of 6.79 Hz, and the lines of this square
# fall 0.37 bin off one (1 kHz, whose top thus stands on column 49), 0.1 bin off (3 kHz) and so
# on. Against the fundamental's top, each line's may thus stand up to 1.5 dB lower than its level
# says, or higher by as much as the fundamental lost, and a row off either way by rounding.
#
# The sampled square is not the ideal one: at 19 samples a period, its high half holds 10
# samples and its low half 9 (or the other way round), whatever the phase. That lifts the odd
# harmonics a little above a third, a fifth ... of the fundamental (9.46, 13.75, 16.42 and 18.3 dB
# under it rather than 9.54, 13.98, 16.9 and 19.08), and gives even harmonics too, which the
# readouts show: 2 kHz 21.5 dB and 4 kHz 21.2 dB under the fundamental. These are the samples'
# own, which the window shows as it should; what must not be there is a line at 2 or 4 kHz as
# strong as the odd harmonics.
#
# The odd harmonics: their number, and their level under the fundamental in tenths of a dB, a
# third, a fifth ... of it; each top is looked for from 2.5 dB above that level (the lift of the
# sampled square and the fundamental's loss) to 1.5 dB below it (its own loss).
odd_harmonics=(3 5 7 9)
odd_levels=(95 140 169 191)
# The even ones at least 19.7 dB under the fundamental: 21.2 dB, less the window's 1.5 dB.
even_harmonics=(2 4)
even_least=197
# Where no line is, at least 300 Hz from every whole kHz, nothing stands above -40 dBV, 45 dB under
# the fundamental: the floor there lies under the plot's -80 dBV. A sample that comes late to the
# converter near an edge of the square takes the other half's level, and the error spreads over
# every column: the 9 late samples of a frame raised the floor to -37 dBV, and a screenshot is
# taken again where the frames had late samples (see expect_square_spectrum).
noise_top_dbv10=400
noise_gap_hz=300

# The screenshots taken again where frames had late samples, which the summary gives.
retaken=0

# Takes a screenshot of the display into NAME.png, two frames after the last, and keeps the
# plot of the spectrum window, found by its background in the window's rectangle x y width height
# given, as plain PPM in NAME-plot.ppm; sets plot_x and plot_y to its place on the display.
plot_screenshot() {
    local name=$1 x=$2 y=$3 width=$4 height=$5 corner
    wait_for_two_frames "$name"
    grab_display "$artefacts/$name.png"
    cut_out "$artefacts/$name.png" "$width" "$height" "$x" "$y" "$artefacts/$name-window.ppm"
    corner=$("$screen_check" find-plot "$artefacts/$name-window.ppm") ||
        fail "no plot of $plot_width x $plot_height pixels in the $fourier_name window of" \
            "$name.png, at $x $y $width $height"
    rm "$artefacts/$name-window.ppm"
    read -r plot_x plot_y <<<"$corner"
    plot_x=$((x + plot_x))
    plot_y=$((y + plot_y))
    cut_out "$artefacts/$name.png" "$plot_width" "$plot_height" "$plot_x" "$plot_y" \
        "$artefacts/$name-plot.ppm"
}

# Prints the topmost row of the trace in the columns X1 to X2 of the plot of the screenshot
# NAME, or fails saying the trace is not there.
trace_top() {
    local name=$1 first=$2 last=$3 line
    line=$("$screen_check" check-plot "$artefacts/$name-plot.ppm" \
        "topmost $first $last $trace 0 $((plot_height - 1))") ||
        fail "no trace in the columns $first to $last of the plot of $name.png: $line"
    sed -n 's/.*: row \([0-9]*\) in column.*/\1/p' <<<"$line"
}

# Checks the plot of the screenshot NAME with the checks of screen-check given.
check_plot() {
    local name=$1
    shift
    "$screen_check" check-plot "$artefacts/$name-plot.ppm" "$@" ||
        fail "the plot of $name.png is not as expected"
}

# The checks of the square's spectrum on the plot, its fundamental's top on row top, into the
# caller's array checks.
spectrum_checks() {
    local top=$1 index n column least most gap edge
    checks=()
    # The fundamental the highest: nothing elsewhere reaches its row.
    column=$(column_of 1000)
    checks+=("topmost $((column - 1)) $((column + 1)) $trace $top $top"
        "topmost 0 $((column - 2)) $trace $((top + 1)) $((plot_height - 1))"
        "topmost $((column + 2)) $((plot_width - 1)) $trace $((top + 1)) $((plot_height - 1))")
    for index in "${!odd_harmonics[@]}"; do
        n=${odd_harmonics[$index]}
        column=$(column_of $((n * 1000)))
        least=$((top + $(rows_of $((odd_levels[index] - 25))) - 1))
        most=$((top + $(rows_of $((odd_levels[index] + 15))) + 1))
        checks+=("topmost $((column - 1)) $((column + 1)) $trace $least $most")
    done
    for n in "${even_harmonics[@]}"; do
        column=$(column_of $((n * 1000)))
        least=$((top + $(rows_of "$even_least") - 1))
        checks+=("topmost $((column - 1)) $((column + 1)) $trace $least $((plot_height - 1))")
    done
    gap=$(column_of "$noise_gap_hz")
    least=$(rows_of $((100 + noise_top_dbv10)))
    for ((edge = 0; edge < plot_width; edge += $(column_of 1000))); do
        most=$((edge + $(column_of 1000) - gap))
        ((most < plot_width)) || most=$((plot_width - 1))
        checks+=("topmost $((edge + gap)) $most $trace $least $((plot_height - 1))")
    done
}

# Takes screenshots NAME-N of the spectrum window, at x y width height, until one shows the
# square's spectrum, up to 20; sets spectrum_shot to its name and spectrum_tops to the top rows of
# its lines. Another is taken only where the frames since the one before had late samples, which
# raise the floor; where they had none the spectrum is wrong and the step fails.
expect_square_spectrum() {
    local name=$1 place=$2 shot from late top checks n column
    for ((shot = 1; shot <= 20; shot++)); do
        from=$(wc -l <"$window_log")
        # shellcheck disable=SC2086 # the place is four numbers
        plot_screenshot "$name-$shot" $place
        top=$(trace_top "$name-$shot" 0 $((plot_width - 1)))
        spectrum_checks "$top"
        if "$screen_check" check-plot "$artefacts/$name-$shot-plot.ppm" "${checks[@]}" \
            >"$artefacts/$name-$shot-checks.txt"; then
            spectrum_shot=$name-$shot
            spectrum_tops="the tops of the lines on rows $top (1 kHz)"
            for n in "${odd_harmonics[@]}" "${even_harmonics[@]}"; do
                column=$(column_of $((n * 1000)))
                spectrum_tops+=", $(trace_top "$spectrum_shot" $((column - 1)) $((column + 1)))"
                spectrum_tops+=" ($n kHz)"
            done
            return 0
        fi
        late=$(late_samples_since "$from")
        if [ "$late" -eq 0 ]; then
            cat "$artefacts/$name-$shot-checks.txt" >&2
            fail "the spectrum of the square in the plot of $name-$shot.png is not as" \
                "expected, and its frames had no late sample"
        fi
        # What the late samples changed, for the log.
        sed -n "s/^FAIL /$name-$shot.png, $late late samples: /p" \
            "$artefacts/$name-$shot-checks.txt"
        retaken=$((retaken + 1))
    done
    cat "$artefacts/$name-20-checks.txt" >&2
    fail "the spectrum of the square was wrong in 20 screenshots, each with late samples in" \
        "its frames: the machine is too loaded to sample the square on time"
}

# Under openbox: the windows and the spectrum, the cursor, Ctrl+F twice, Alt+F4.
check_on_openbox() {
    local locale=$1 name=fourier-${1%%.*} window side mx my mw mh main_frame sx sy sw sh
    local side_frame spectrum_shot spectrum_tops plot_x plot_y third click_y closed_ms
    local reopened_ms reopened_frame before_us first_place first_checks
    step "fourier ($locale): --spectrum over a square wave of 1 kHz under openbox"
    LANG=$locale LC_ALL=$locale start_window xcb "$name" "${fourier_input[@]}"
    # The spectrum window is side, its client area sx sy sw sh, framed at side_frame.
    find_main_and_side_window "under openbox" "$fourier_name"
    first_place="$sx $sy $sw $sh (framed $side_frame)"
    expect_square_spectrum "$name-start" "$sx $sy $sw $sh"
    first_checks="$spectrum_tops ($spectrum_shot.png)"
    # No cursor before a click.
    check_plot "$spectrum_shot" "columns 0 $((plot_width - 1)) red 0 0"

    step "fourier ($locale): a click on the plot at 3 kHz draws the cursor on that column"
    third=$(column_of 3000)
    click_y=$((plot_y + plot_height / 2))
    # The pointer comes from the pixel beside it: xdotool's --sync waits for a move.
    bounded 10 "the click on the plot at 3 kHz" xdotool mousemove --sync \
        $((plot_x + third + 1)) "$click_y" mousemove --sync $((plot_x + third)) "$click_y" click 1
    # The cursor's red line is dashed, 18 pixels of 24.
    wait_until 10 "the cursor's red line on column $third of the plot" \
        cursor_drawn "$name-cursor" "$sx $sy $sw $sh" "$third"
    check_plot "$name-cursor" "column $third red $((plot_height / 2)) $plot_height" \
        "columns 0 $((third - 1)) red 0 0" "columns $((third + 1)) $((plot_width - 1)) red 0 0"

    step "fourier ($locale): Ctrl+F in the $fourier_name window closes it, on the main one opens it"
    before_us=$(now_us)
    expect_key_closes "$side" ctrl+f "$fourier_name" "$side"
    closed_ms=$((($(now_us) - before_us) / 1000))
    before_us=$(now_us)
    bounded 10 "Ctrl+F typed into the main window" \
        xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+f
    find_main_and_side_window "after Ctrl+F on the main window" "$fourier_name"
    reopened_ms=$((($(now_us) - before_us) / 1000))
    reopened_frame=$side_frame
    expect_square_spectrum "$name-reopened" "$sx $sy $sw $sh"

    step "fourier ($locale): Alt+F4 on the main window ends the program"
    end_with_alt_f4 "on $locale"
    summary "fourier ($locale, openbox): main at $mx $my $mw $mh (framed $main_frame)," \
        "$fourier_name at $first_place; the plot at $plot_x $plot_y, $plot_width x" \
        "$plot_height, $first_checks, the noise under -40 dBV; the cursor on column $third" \
        "after the click; Ctrl+F closed the window within $closed_ms ms, Ctrl+F on the main" \
        "window had it framed again within $reopened_ms ms (framed $reopened_frame," \
        "$spectrum_tops); Alt+F4 ended it with status 0"
}

# Whether the plot of a new screenshot NAME, of the spectrum window at x y width height, shows
# the cursor's line on the column given: red pixels there.
cursor_drawn() {
    local name=$1 place=$2 column=$3
    # shellcheck disable=SC2086 # the place is four numbers
    plot_screenshot "$name" $place
    "$screen_check" check-plot "$artefacts/$name-plot.ppm" "column $column red 1 $plot_height" \
        >/dev/null
}

# Under weston, which places the windows itself and has no input device: both shown, the plot
# found in the spectrum window's view and its lines as under openbox, SIGTERM.
check_on_wayland() {
    local locale=$1 name=fourier-${1%%.*}-wayland scene main_place fourier_place plot_x plot_y
    local spectrum_shot spectrum_tops
    scene="$artefacts/$name-scene-graph.txt"
    step "fourier ($locale): --spectrum over a square wave of 1 kHz under weston"
    LANG=$locale LC_ALL=$locale start_window wayland "$name" "${fourier_input[@]}"
    wait_for_lines "$window_log" 'frame sampled' 1 20 "a frame sampled under weston"
    wait_until 20 "weston to show the main and the $fourier_name window of the program" \
        main_and_window_shown "$scene" "$fourier_name"
    main_place=$(mapped_view "$scene" "Oscilloscope sur port" shown)
    fourier_place=$(mapped_view "$scene" "$fourier_name'" shown)
    expect_square_spectrum "$name" "$(view_rectangle "$scene" "$fourier_name")"
    kill -TERM "$program"
    expect_clean_end 10 "under weston on $locale"
    summary "fourier ($locale, weston): main at $main_place, $fourier_name at $fourier_place;" \
        "the plot at $plot_x $plot_y, $spectrum_tops ($spectrum_shot.png), the noise under" \
        "-40 dBV; $(grep -c 'frame sampled' "$window_log") frames sampled, SIGTERM ended it" \
        "with status 0"
}

step_started=$(now_us)
window_manager=openbox
start_xvfb fourier- "${screen_width}x$screen_height"
start_openbox fourier-
for locale in "${torvane_locales[@]}"; do
    check_on_openbox "$locale"
done

start_weston 1600 1200
for locale in "${torvane_locales[@]}"; do
    check_on_wayland "$locale"
done
summary "fourier: $retaken screenshots taken again where frames had late samples;" \
    "$((($(now_us) - step_started) / 1000000)) s"
