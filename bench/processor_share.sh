#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on the simulated converter at the defaults, on a real X server (Xvfb): the
# share of one processor core it takes over 10 s live, then over 10 s frozen with "Capture", then
# over 10 s live with the measurement window open, then over 10 s live with the spectrum window
# open instead, then over 10 s rolling (`--trigger roll`), and the X server's share beside it,
# from the processor time the kernel counts for each process (utime + stime in /proc/PID/stat);
# then the data logger's share over 10 s of its wait between two lines a minute apart, without a
# window. Usage: bench/processor_share.sh path/to/torvane
set -euo pipefail
source "$(dirname "$0")/../scripts/deps.sh"
# ImageMagick's import: the rolling display has no frame to report, its screen shows it live; and
# the spectrum window's redraws are seen on its picture.
torvane_install_missing_packages xvfb xdotool imagemagick
binary=$1
seconds=10
max_live_percent=10
max_frozen_percent=2
# Asleep until its next line: what the kernel counts is the odd clock tick.
max_logger_percent=0.5

work=$(mktemp -d)
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "processor share: $*" >&2
    exit 1
}

# Waits up to 20 s for a file to hold at least the given number of lines that match a pattern;
# a file not made yet holds none.
wait_for_lines() {
    local file=$1 pattern=$2 count=$3 found
    for _ in $(seq 200); do
        found=$(grep -c "$pattern" "$file" 2>/dev/null || true)
        [ "${found:-0}" -ge "$count" ] && return 0
        sleep 0.1
    done
    return 1
}

# Prints the program's window whose title matches the pattern, waiting up to 20 s for it, with the
# further options of xdotool search (--onlyvisible). By process and title together (--all):
# xdotool otherwise takes either alone, and every window of the process would answer. Searched
# again every tenth of a second rather than with --sync, which gives up at the first X error, as
# a side window's closing raises one while the search walks the tree.
find_window() {
    local title=$1 found
    shift
    for _ in $(seq 200); do
        found=$(timeout 5 xdotool search --all "$@" --pid "$program" --name "$title" 2>/dev/null |
            head -n 1) || true
        [ -n "$found" ] && echo "$found" && return 0
        sleep 0.1
    done
    return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xserver=$!
started+=("$xserver")
wait_for_lines "$work/display" '[0-9]' 1 || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
QT_QPA_PLATFORM=xcb "$binary" --simulate --timing 2>"$work/program.log" &
program=$!
started+=("$program")
window=$(find_window '^Oscilloscope sur port') || fail "the window did not appear"
wait_for_lines "$work/program.log" 'frame sampled' 10 || fail "the display loop did not run"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Prints the share of one core, in per cent, that the program and the X server took.
measure() {
    local program_before xserver_before hz
    hz=$(getconf CLK_TCK)
    program_before=$(ticks "$program")
    xserver_before=$(ticks "$xserver")
    sleep "$seconds"
    awk -v p="$(($(ticks "$program") - program_before))" \
        -v x="$(($(ticks "$xserver") - xserver_before))" -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%.1f %.1f\n", 100 * p / hz / s, 100 * x / hz / s }'
}
# One line against its bar, as torvane-bench prints them.
bar_line() {
    local what=$1 program_percent=$2 xserver_percent=$3 limit=$4
    awk -v w="$what" -v p="$program_percent" -v x="$xserver_percent" -v l="$limit" 'BEGIN {
        verdict = p <= l ? "met" : sprintf("MISSED by %.1f%%", 100 * (p / l - 1))
        printf "  7. processor share over %d s, %s: %.1f%% of a core, the X server %.1f%%  " \
               "bar <= %d%%  %s\n", '"$seconds"', w, p, x, l, verdict
    }'
}

read -r live_program live_xserver < <(measure)
eval "$(xdotool getwindowgeometry --shell "$window")"
# "Capture" lies at (8, 344) in Panel5, which lies at (412, 8) in the window; 73 × 33 pixels.
xdotool mousemove --sync $((X + 456)) $((Y + 368)) click 1
sleep 1
frames=$(grep -c 'frame sampled' "$work/program.log")
read -r frozen_program frozen_xserver < <(measure)
[ "$(grep -c 'frame sampled' "$work/program.log")" -eq "$frames" ] ||
    fail "the click on Capture did not freeze the display"

# Live again, with the measurement window open beside the main window (Ctrl+M).
xdotool mousemove --sync $((X + 456)) $((Y + 368)) click 1
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+m
find_window '^Mesures$' >/dev/null || fail "Ctrl+M did not open the measurement window"
wait_for_lines "$work/program.log" 'frame sampled' $((frames + 5)) ||
    fail "the display loop did not resume"
read -r measures_program measures_xserver < <(measure)

# Live with the spectrum window open instead (Ctrl+M closes the measurement window, Ctrl+F opens
# "Spectre"), so that the share is that of each new frame's transform and plot, alone beside the
# main window's. The spectrum window's picture must change over the 10 s, or its plot was not
# redrawn frame after frame; that check is made once every figure is printed, as the roll's.
frames=$(grep -c 'frame sampled' "$work/program.log")
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+m
for _ in $(seq 100); do
    xdotool search --all --onlyvisible --pid "$program" --name '^Mesures$' >/dev/null || break
    sleep 0.1
done
if xdotool search --all --onlyvisible --pid "$program" --name '^Mesures$' >/dev/null; then
    fail "Ctrl+M did not close the measurement window"
fi
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+f
spectre=$(find_window '^Spectre$' --onlyvisible) || fail "Ctrl+F did not open the spectrum window"
wait_for_lines "$work/program.log" 'frame sampled' $((frames + 5)) ||
    fail "the display loop did not run on with the spectrum window open"
picture() { timeout 10 import -window "$1" rgb:- | md5sum; }
before_spectre=$(picture "$spectre") || fail "import gave no picture of the spectrum window"
read -r spectre_program spectre_xserver < <(measure)
after_spectre=$(picture "$spectre") || fail "import gave no picture of the spectrum window"

# Rolling: another run of the program, the first one ended, in the mode "Défilement" from the
# start, at its first time base of 100 ms a division. It writes no frame line: its display loop
# starts as soon as the window is shown, and the window's picture must change over the 10 s, or
# the share is not that of a live roll. That check is made once every figure is printed.
kill "$program"
timeout 10 tail --pid="$program" -f /dev/null || fail "the first program did not end on SIGTERM"
QT_QPA_PLATFORM=xcb "$binary" --simulate --trigger roll 2>"$work/roll.log" &
program=$!
started+=("$program")
window=$(find_window '^Oscilloscope sur port' --onlyvisible) ||
    fail "the rolling window was not shown"
# The first second, the screen filling from its right edge, is left out as the first frames are.
sleep 1
before_roll=$(picture "$window") || fail "import gave no picture of the rolling window"
read -r roll_program roll_xserver < <(measure)
after_roll=$(picture "$window") || fail "import gave no picture of the rolling window"

# The logger, once its first line is written, waits a minute for the next.
"$binary" --simulate --capture "$work/log.csv" --measure --every 60 --frames 0 \
    2>"$work/logger.log" &
logger=$!
started+=("$logger")
wait_for_lines "$work/log.csv" '^0,' 1 || fail "the logger wrote no line"
logger_before=$(ticks "$logger")
sleep "$seconds"
logger_percent=$(awk -v t="$(($(ticks "$logger") - logger_before))" -v hz="$(getconf CLK_TCK)" \
    -v s="$seconds" 'BEGIN { printf "%.1f\n", 100 * t / hz / s }')
[ "$(grep -c '' "$work/log.csv")" -eq 2 ] || fail "the logger wrote a line before its minute"

echo
echo "The real program on Xvfb, simulated converter at the defaults:"
bar_line live "$live_program" "$live_xserver" "$max_live_percent"
bar_line frozen "$frozen_program" "$frozen_xserver" "$max_frozen_percent"
bar_line "live, Mesures open" "$measures_program" "$measures_xserver" "$max_live_percent"
bar_line "live, Spectre open" "$spectre_program" "$spectre_xserver" "$max_live_percent"
bar_line "live in roll (100 ms/div)" "$roll_program" "$roll_xserver" "$max_live_percent"
awk -v p="$logger_percent" -v l="$max_logger_percent" 'BEGIN {
    verdict = p <= l ? "met" : sprintf("MISSED by %.1f%%", 100 * (p / l - 1))
    printf "  7. processor share over %d s, the data logger between lines a minute apart: " \
           "%.1f%% of a core  bar <= %.1f%%  %s\n", '"$seconds"', p, l, verdict
}'
[ "$after_spectre" != "$before_spectre" ] ||
    fail "the spectrum window's picture stood still over the 10 s: its plot was not redrawn"
[ "$after_roll" != "$before_roll" ] ||
    fail "the rolling window's picture stood still over the 10 s: the roll was not shown live"
