#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reliability and security checks beyond the test suite (which .ci/run runs plain and under the
# sanitizers, soak, monkey, shutdown and privilege tests included):
#   1. port privileges: the binary never calls iopl and asks ioperm for 0x378..0x379 only;
#   2. memcheck: the real program under valgrind for 500 sweeps, no error and no definite leak;
#   3. fuzzing: the spin-edit text and the command line under libFuzzer;
#   4. end to end: the real window on an X server, its pixels read from a screenshot, a click on
#      the screen, Ctrl+C and the clipboard, the close box;
#   5. the same under a window manager (openbox), which frames, activates and closes the window;
#   6. the window under a Wayland compositor (weston, headless), which never activates it: frames
#      sampled, the picture read from a screenshot, the end on SIGTERM.
# Artefacts (screenshots, logs, fuzz statistics) go to build/reliability/. Run it as root, or as a
# user who may sudo, like the other scripts. TORVANE_FUZZ_SECONDS sets each fuzzer's time;
# TORVANE_BUILD_DIR and TORVANE_FUZZ_BUILD_DIR put the two builds elsewhere than build/ and
# build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/deps.sh
source scripts/deps.sh
torvane_packages+=(
    binutils strace valgrind                  # symbol and system-call checks, memcheck
    clang libclang-rt-14-dev                  # libFuzzer
    xvfb xdotool imagemagick libx11-dev       # the window end to end, its close request
    openbox x11-utils                         # under a window manager; xprop and xwininfo
    weston qt6-wayland                        # under a Wayland compositor
    xclip                                     # the picture Ctrl+C puts on the clipboard
)
torvane_install_missing_packages

build_dir=${TORVANE_BUILD_DIR:-$torvane_root/build}
fuzz_dir=${TORVANE_FUZZ_BUILD_DIR:-$torvane_root/build-fuzz}
artefacts="$build_dir/reliability"
binary="$build_dir/src/torvane"
fuzz_seconds=${TORVANE_FUZZ_SECONDS:-60}
memcheck_sweeps=500

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
summary() { echo "$*" | tee -a "$artefacts/summary.txt"; }

# Waits at most seconds for the command to succeed, trying every tenth of a second.
wait_until() {
    local seconds=$1 waited=0
    shift
    until "$@"; do
        [ "$waited" -lt $((seconds * 10)) ] || return 1
        sleep 0.1
        waited=$((waited + 1))
    done
}

# Whether the file holds at least count lines matching pattern.
has_lines() {
    local file=$1 pattern=$2 count=$3
    [ "$(grep -c -- "$pattern" "$file" 2>/dev/null || true)" -ge "$count" ]
}

# Waits until the file holds at least count lines matching pattern, for at most seconds.
wait_for_lines() {
    wait_until "$4" has_lines "$1" "$2" "$3"
}

# Waits at most seconds for a process this script started to end, and gives its exit status.
wait_ended() {
    local pid=$1 seconds=$2 status=0
    timeout "$seconds" tail --pid="$pid" -f /dev/null ||
        fail "process $pid still running $seconds s after it was told to end"
    wait "$pid" || status=$?
    return "$status"
}

# Processes this script started, ended at exit by their ids.
started=()
end_started() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap end_started EXIT

torvane_build "$build_dir" -DTORVANE_SANITIZE=OFF -DTORVANE_BUILD_BENCH=OFF
rm -rf "$artefacts"
mkdir -p "$artefacts"

# ---- 1. Port privileges ----------------------------------------------------------------------

step "port privileges: no iopl, ioperm for 0x378..0x379 only"
imports=$(nm -D --undefined-only "$binary" | awk '{print $2}')
grep -qE '^iopl(@|$)' <<<"$imports" && fail "the binary imports iopl"
grep -qE '^ioperm(@|$)' <<<"$imports" || fail "the binary does not import ioperm"
grep -rnw iopl src && fail "the sources call iopl"
# Raw system calls are for the capability sets only.
if grep -rnoE 'syscall\(SYS_[a-z_]+' src | grep -vE 'SYS_(capget|capset)$'; then
    fail "a raw system call other than capget and capset"
fi
# Direct I/O as a user without privilege: the one permission request is made and refused, the
# error box opens, and a stop signal ends the run.
# As root it runs as nobody, from a copy in a folder every user may enter: the build tree may not be.
as_user=()
unprivileged_binary=$binary
if [ "$(id -u)" -eq 0 ]; then
    as_user=(-u nobody)
    unprivileged_binary=$(mktemp -d)/torvane
    chmod 755 "$(dirname "$unprivileged_binary")"
    cp "$binary" "$unprivileged_binary"
fi
QT_QPA_PLATFORM=offscreen strace -f -qq -e trace=ioperm,iopl -o "$artefacts/port-calls.log" \
    "${as_user[@]}" "$unprivileged_binary" 2>"$artefacts/port-calls-program.log" &
started+=($!)
wait_for_lines "$artefacts/port-calls-program.log" 'refused' 1 20 || fail "no refusal reported"
program=$(awk '/ioperm\(/ {print $1; exit}' "$artefacts/port-calls.log")
kill -TERM "$program"
wait_ended "${started[-1]}" 20 || fail "the program did not end cleanly on SIGTERM"
[ "$(grep -c 'ioperm(' "$artefacts/port-calls.log")" -eq 1 ] || fail "ioperm asked more than once"
grep -q 'ioperm(0x378, 0x2, 1)' "$artefacts/port-calls.log" || fail "ioperm asked for other ports"
grep -q 'iopl(' "$artefacts/port-calls.log" && fail "the program called iopl"
summary "port calls: $(grep 'ioperm(' "$artefacts/port-calls.log" | sed 's/^[0-9]* *//')"

# ---- 2. Memcheck -----------------------------------------------------------------------------

step "memcheck: $memcheck_sweeps sweeps of the real program under valgrind"
QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
    --show-leak-kinds=definite --errors-for-leak-kinds=definite --error-exitcode=99 \
    --log-file="$artefacts/memcheck.log" \
    "$binary" --simulate --access-time 0 --timing 2>"$artefacts/memcheck-program.log" &
started+=($!)
wait_for_lines "$artefacts/memcheck-program.log" 'frame sampled' "$memcheck_sweeps" 600 ||
    fail "fewer than $memcheck_sweeps sweeps under valgrind"
kill -TERM "${started[-1]}"
memcheck_status=0
wait_ended "${started[-1]}" 120 || memcheck_status=$?
grep -E 'ERROR SUMMARY|definitely lost' "$artefacts/memcheck.log"
[ "$memcheck_status" -eq 0 ] || fail "memcheck found errors or leaks (status $memcheck_status)"
summary "memcheck: $(grep -c 'frame sampled' "$artefacts/memcheck-program.log") sweeps," \
    "$(grep -o 'ERROR SUMMARY: [0-9]* errors' "$artefacts/memcheck.log")," \
    "$(grep -o 'definitely lost: [0-9,]* bytes' "$artefacts/memcheck.log")"

# ---- 3. Fuzzing ------------------------------------------------------------------------------

step "fuzzing: each target for $fuzz_seconds s"
cmake -S "$torvane_root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTORVANE_FUZZ=ON -DTORVANE_BUILD_TESTS=OFF \
    -DTORVANE_BUILD_BENCH=OFF
cmake --build "$fuzz_dir" -j "$(nproc)" --target spin_text_fuzz command_line_fuzz
fuzz_targets=(spin_text command_line)
fuzzers=()
for target in "${fuzz_targets[@]}"; do
    # New inputs go to the first directory; the seeds are only read.
    found="$fuzz_dir/found/$target"
    rm -rf "$found"
    mkdir -p "$found"
    dictionary=()
    [ -f "$torvane_root/fuzz/$target.dict" ] && dictionary=(-dict="$torvane_root/fuzz/$target.dict")
    "$fuzz_dir/fuzz/${target}_fuzz" -max_total_time="$fuzz_seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$artefacts/$target-" "${dictionary[@]}" \
        "$found" "$torvane_root/fuzz/corpus/$target" >"$artefacts/fuzz-$target.log" 2>&1 &
    fuzzers+=($!)
    started+=($!)
done
for index in "${!fuzz_targets[@]}"; do
    target=${fuzz_targets[$index]}
    wait "${fuzzers[$index]}" || {
        tail -n 40 "$artefacts/fuzz-$target.log"
        fail "the $target fuzzer found a crash or a sanitizer report"
    }
    summary "fuzz $target: $(awk '/number_of_executed_units/ {print $2}' \
        "$artefacts/fuzz-$target.log") executions in $fuzz_seconds s, no failure"
done

# ---- 4. The real window end to end -----------------------------------------------------------

step "end to end: the window on Xvfb with a DC input"
c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -o "$artefacts/close-window" \
    .ci/close_window.cpp -lX11
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$artefacts/display" \
    2>"$artefacts/xvfb.log" &
started+=($!)
wait_for_lines "$artefacts/display" '[0-9]' 1 20 || fail "Xvfb did not start"
DISPLAY=":$(cat "$artefacts/display")"
export DISPLAY
# 2.56 V is code 64, drawn at row 189 - (64 × 196) div 128 = 91 of the screen.
window_log="$artefacts/window-program.log"
QT_QPA_PLATFORM=xcb "$binary" --simulate --signal dc --offset 2.56 --timing 2>"$window_log" &
program=$!
started+=("$program")
window=$(timeout 20 xdotool search --sync --pid "$program" --name '^Oscilloscope sur port' |
    head -n 1) || fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH x $HEIGHT" = "654 x 433" ] || fail "the window is $WIDTH x $HEIGHT"
# The screen, Image1, lies at (6, 6) in Panel1, inside its frame; Panel1 at (16, 8) in the window.
screen_x=$((X + 22))
screen_y=$((Y + 14))

# Captures the whole display into the file given; the Wayland step has its own.
take_screenshot() { import -window root "$1"; }

# Takes a screenshot into name.png, waiting first for two more frames of the program whose
# standard error is $window_log to be drawn, and keeps the 378 × 378 screen of it, at
# (screen_x, screen_y), as plain numbers for the checks.
screenshot() {
    local name=$1 frames
    frames=$(grep -c 'frame sampled' "$window_log" || true)
    wait_for_lines "$window_log" 'frame sampled' $((frames + 2)) 20 || fail "the display loop stopped"
    take_screenshot "$artefacts/$name.png"
    convert "$artefacts/$name.png" -crop "378x378+$screen_x+$screen_y" +repage -depth 8 \
        -compress none "$artefacts/$name-screen.ppm"
}

# Checks the screen of the last screenshot: "at X Y RRGGBB" is the colour of one pixel,
# "column X RRGGBB MIN MAX" and "row Y RRGGBB MIN MAX" bound how many pixels of a column or row
# have that colour.
check_screen() {
    local name=$1
    shift
    awk -v checks="$(printf '%s\n' "$@")" '
        { for (i = 1; i <= NF; ++i) value[count++] = $i }
        function colour(x, y,   base) {
            base = 4 + 3 * (y * value[1] + x)
            return sprintf("%02X%02X%02X", value[base], value[base + 1], value[base + 2])
        }
        END {
            n = split(checks, lines, "\n")
            for (c = 1; c <= n; ++c) {
                split(lines[c], f, " ")
                if (f[1] == "at") {
                    got = colour(f[2], f[3])
                    ok = got == f[4]
                } else {
                    got = 0
                    for (k = 0; k < value[1]; ++k)
                        got += (f[1] == "column" ? colour(f[2], k) : colour(k, f[2])) == f[3]
                    ok = got >= f[4] && got <= f[5]
                }
                printf "%s %s: %s\n", ok ? "ok  " : "FAIL", lines[c], got
                failed += !ok
            }
            exit failed > 0
        }' "$artefacts/$name-screen.ppm" || fail "the screen of $name.png is not as expected"
}

background=03A6A7
graticule=0386BE
trace_on_background=FCFBFD # the not-XOR trace pen (0, 162, 165) over the background
# The picture of the DC input at the start, and after a left click that moved T1 to column 300.
start_picture=(
    "at 50 50 $background"
    "at 50 190 $graticule" "at 190 50 $graticule"
    "at 5 188 000000" "at 189 5 000000"
    "column 114 FF0000 100 378" "column 114 $graticule 0 0"
    "column 266 FFFF00 60 378" "column 266 $graticule 0 0"
    "row 91 $trace_on_background 300 378" "at 50 90 $background" "at 50 92 $background"
)
picture_after_click=(
    "column 300 FF0000 100 378"
    "column 114 FF0000 0 0" "column 114 $graticule 100 378"
    "column 266 FFFF00 60 378"
)
screenshot window
check_screen window "${start_picture[@]}"

step "end to end: a left click on the screen moves T1 to its column"
xdotool mousemove --sync $((screen_x + 300)) $((screen_y + 50)) click 1
screenshot window-after-click
check_screen window-after-click "${picture_after_click[@]}"

step "end to end: Ctrl+C offers the screen picture on the clipboard, as image/png among others"
xdotool windowfocus --sync "$window" key ctrl+c
# The key waits for the display loop's next message pumping, after the frame it is sampling.
targets=
for _ in $(seq 100); do
    targets=$(timeout 10 xclip -selection clipboard -t TARGETS -o 2>/dev/null) && break
    sleep 0.1
done
[ -n "$targets" ] || fail "nothing came on the clipboard within 10 s"
grep -qx image/png <<<"$targets" || fail "the clipboard offers no image/png: $targets"
timeout 10 xclip -selection clipboard -t image/png -o >"$artefacts/clipboard.png"
# The DC input draws the same picture at every sweep: the screen as shown now is the one copied.
screenshot window-after-copy
differing=$(compare -metric AE "$artefacts/clipboard.png" "$artefacts/window-after-copy-screen.ppm" \
    null: 2>&1) || true
[ "$differing" = 0 ] || fail "the copied picture differs from the screen in $differing pixels"

step "end to end: the close box ends the program with status 0"
"$artefacts/close-window" "$window"
window_status=0
wait_ended "$program" 10 || window_status=$?
[ "$window_status" -eq 0 ] || fail "the program ended with status $window_status"
summary "end to end: screen pixels, T1 moved by a click, Ctrl+C's picture, closed with status 0;" \
    "screenshots in $artefacts"

# ---- 5. Under a window manager ---------------------------------------------------------------

step "window manager: openbox frames the window, the display loop runs, a click, Alt+F4"
openbox --sm-disable >"$artefacts/openbox.log" 2>&1 &
started+=($!)
# The window manager announces itself on the root window once it manages the screen.
wait_until 20 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    fail "openbox did not start"
window_log="$artefacts/wm-program.log"
QT_QPA_PLATFORM=xcb "$binary" --simulate --signal dc --offset 2.56 --timing 2>"$window_log" &
program=$!
started+=("$program")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program" \
    --name '^Oscilloscope sur port' | head -n 1) || fail "the window did not appear under openbox"
# Mapped by the window manager: it has framed the window and says how wide the frame is.
wait_until 20 bash -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q '='" ||
    fail "openbox did not frame the window"
wait_for_lines "$window_log" 'frame sampled' 1 20 || fail "no frame sampled under openbox"
activated=no
xprop -root _NET_ACTIVE_WINDOW | grep -qiw "$(printf '0x%x' "$window")" && activated=yes
# The client area's place on the display, inside the frame.
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
screen_x=$((X + 22))
screen_y=$((Y + 14))
screenshot wm-window
check_screen wm-window "${start_picture[@]}"
xdotool mousemove --sync $((screen_x + 300)) $((screen_y + 50)) click 1
screenshot wm-window-after-click
check_screen wm-window-after-click "${picture_after_click[@]}"
# The window manager's own close binding, typed into the focused window.
xdotool key --clearmodifiers alt+F4
window_status=0
wait_ended "$program" 10 || window_status=$?
[ "$window_status" -eq 0 ] || fail "the program ended with status $window_status under openbox"
summary "window manager: framed by openbox (activated by it: $activated), screen pixels," \
    "T1 moved by a click, closed by Alt+F4 with status 0"

# ---- 6. Under a Wayland compositor -----------------------------------------------------------

step "Wayland: weston's headless compositor, no input device, nothing activates the window"
# A runtime directory of mode 0700, as Wayland clients and compositors require.
wayland_dir=$(mktemp -d)
chmod 700 "$wayland_dir"
mkdir "$wayland_dir/shots"
wayland=(env XDG_RUNTIME_DIR="$wayland_dir" WAYLAND_DISPLAY=torvane-ci)
# No fading or zooming, which would change the colours of a screenshot taken meanwhile.
cat >"$wayland_dir/weston.ini" <<'END'
[shell]
startup-animation=none
animation=none
close-animation=none
focus-animation=none
END
# The pixman renderer draws the output, so that a screenshot shows it; --debug allows one.
XDG_RUNTIME_DIR="$wayland_dir" weston --config="$wayland_dir/weston.ini" \
    --backend=headless-backend.so --use-pixman --debug --socket=torvane-ci \
    --width=1024 --height=768 --idle-time=0 --log="$artefacts/weston.log" >/dev/null 2>&1 &
started+=($!)
wait_until 20 test -S "$wayland_dir/torvane-ci" || fail "weston did not start"
window_log="$artefacts/wayland-program.log"
"${wayland[@]}" QT_QPA_PLATFORM=wayland "$binary" --simulate --signal dc --offset 2.56 --timing \
    2>"$window_log" &
program=$!
started+=("$program")
wait_for_lines "$window_log" 'frame sampled' 1 20 || fail "no frame sampled under weston"

# weston's screenshooter writes the whole output into the directory it runs in.
take_screenshot() {
    rm -f "$wayland_dir"/shots/*.png
    (cd "$wayland_dir/shots" && "${wayland[@]}" weston-screenshooter) ||
        fail "weston-screenshooter failed"
    mv "$wayland_dir"/shots/*.png "$1"
}
# weston places the window where it likes: the screen is found by its background, every pixel of
# it but the memorised trace's top row.
take_screenshot "$artefacts/wayland-output.png"
read -r left top right bottom < <(convert "$artefacts/wayland-output.png" -depth 8 \
    -compress none ppm:- | awk '
    { for (i = 1; i <= NF; ++i) value[count++] = $i }
    END {
        width = value[1]; minx = 1e9; miny = 1e9; maxx = -1; maxy = -1
        for (p = 0; 4 + 3 * p + 2 < count; ++p) {
            base = 4 + 3 * p
            if (value[base] == 3 && value[base + 1] == 166 && value[base + 2] == 167) {
                x = p % width; y = int(p / width)
                if (x < minx) minx = x; if (x > maxx) maxx = x
                if (y < miny) miny = y; if (y > maxy) maxy = y
            }
        }
        print minx, miny, maxx, maxy
    }')
if [ $((right - left)) -ne 377 ] || [ $((bottom - top)) -ne 376 ]; then
    fail "no screen of 378 x 378 pixels in the Wayland screenshot ($left,$top to $right,$bottom)"
fi
screen_x=$left
screen_y=$((bottom - 377))
screenshot wayland-window
check_screen wayland-window "${start_picture[@]}"
# Without an input device no pointer can reach the close box, and no client may ask weston to
# close another's window: SIGTERM is the stop that can be sent.
kill -TERM "$program"
window_status=0
wait_ended "$program" 10 || window_status=$?
[ "$window_status" -eq 0 ] || fail "the program ended with status $window_status under weston"
summary "Wayland: $(grep -c 'frame sampled' "$window_log") frames sampled under weston without" \
    "activation, screen pixels, SIGTERM ended it with status 0"

step "all reliability checks passed"
cat "$artefacts/summary.txt"
