# SPDX-License-Identifier: GPL-3.0-or-later
# The settings and helpers of the reliability steps, sourced by .ci/reliability.sh and by each
# step. The driver runs every step as a process of its own: what a step sets, starts or leaves
# behind ends with it. Every wait is bounded and fails saying what it waited for.
# shellcheck shell=bash
# The settings are read by the files that source this one.
# shellcheck disable=SC2034
# shellcheck source=scripts/deps.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/deps.sh"
cd "$torvane_root" || exit 1

build_dir=${TORVANE_BUILD_DIR:-$torvane_root/build}
fuzz_dir=${TORVANE_FUZZ_BUILD_DIR:-$torvane_root/build-fuzz}
artefacts="$build_dir/reliability"
binary="$build_dir/src/torvane"
# The checker of screenshots, built beside the program by the driver.
screen_check="$build_dir/.ci/reliability/screen-check"
fuzz_seconds=${TORVANE_FUZZ_SECONDS:-60}

# The main window: its title, and where its screen, Image1, lies in its client area: at (6, 6) in
# Panel1, inside its frame, and Panel1 at (16, 8) in the window. The screen is screen_px square,
# which the checker holds against the core's size.
window_title='^Oscilloscope sur port'
screen_left_px=22
screen_top_px=14
screen_px=378

# The size of the X server's screen, as start_xvfb makes it by default and the placement checks
# read it; a step that asks for another size sets these to it.
screen_width=1024
screen_height=768

# The window manager the step runs on its X server, openbox or none, as window_rectangles reads
# the frames.
window_manager=none

# The program as every window step runs it. 2.56 V is code 64, drawn at row
# 189 - (64 × 196) div 128 = 91 of the screen.
dc_input=(--simulate --signal dc --offset 2.56 --timing)

# The checks of screen-check on the DC input's picture at the start, and after a left click that
# moved T1 to column 300. The colours are the core's, by the names the checker gives them.
start_picture=(
    "at 50 50 background"
    "at 50 190 graticule" "at 190 50 graticule"
    "at 5 188 black" "at 189 5 black"
    "column 114 red 100 378" "column 114 graticule 0 0"
    "column 266 yellow 60 378" "column 266 graticule 0 0"
    "row 91 trace-over-background 300 378" "at 50 90 background" "at 50 92 background"
)
picture_after_click=(
    "column 300 red 100 378"
    "column 114 red 0 0" "column 114 graticule 100 378"
    "column 266 yellow 60 378"
)

step() { printf '\n== %s\n' "$*"; }
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
summary() { echo "$*" | tee -a "$artefacts/summary.txt"; }

# Microseconds since the epoch, whatever the locale's decimal separator.
now_us() {
    local now=$EPOCHREALTIME
    echo "${now//[!0-9]/}"
}

# Waits at most seconds by the clock for the command to succeed, trying every tenth of a second,
# and fails saying what it waited for.
wait_until() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$(($(now_us) + seconds * 1000000))
    until "$@"; do
        [ "$(now_us)" -lt "$deadline" ] || fail "waited $seconds s for $what"
        sleep 0.1
    done
}

# Whether the file holds at least count lines matching pattern.
has_lines() {
    local file=$1 pattern=$2 count=$3 found
    found=$(grep -c -- "$pattern" "$file" 2>/dev/null) || true
    [ "${found:-0}" -ge "$count" ]
}

# Waits at most seconds until the file holds at least count lines matching pattern.
wait_for_lines() {
    local file=$1 pattern=$2 count=$3 seconds=$4 what=$5
    wait_until "$seconds" "$what" has_lines "$file" "$pattern" "$count"
}

# Runs a command that must succeed within seconds; fails saying what it was otherwise.
bounded() {
    local seconds=$1 what=$2 status=0
    shift 2
    timeout --kill-after=5 "$seconds" "$@" || status=$?
    case $status in
    0) ;;
    124 | 137) fail "$what did not end within $seconds s" ;;
    *) fail "$what failed with status $status" ;;
    esac
}

# Processes this step started and folders it made, ended and removed when it exits.
started=()
scratch_dirs=()
end_step() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        timeout 10 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "${scratch_dirs[@]}"
}
trap end_step EXIT

# Waits at most seconds for a process this step started to end, and gives its exit status.
wait_ended() {
    local pid=$1 seconds=$2 what=$3 status=0
    timeout "$seconds" tail --pid="$pid" -f /dev/null ||
        fail "$what still running $seconds s after it was told to end"
    wait "$pid" || status=$?
    return "$status"
}

# Starts an X server of the step's own and makes it the display of what follows. Its display
# number and log go to the artefacts, their names after the prefix given; its screen is 1024x768
# unless a size is given.
start_xvfb() {
    local prefix=$1 size=${2:-1024x768}
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$artefacts/${prefix}display" \
        2>"$artefacts/${prefix}xvfb.log" &
    started+=($!)
    wait_for_lines "$artefacts/${prefix}display" '[0-9]' 1 20 "Xvfb to give its display number"
    DISPLAY=":$(cat "$artefacts/${prefix}display")"
    export DISPLAY
}

# Starts weston's headless compositor, its output of the width and height given in pixels;
# wayland_env then reaches it, and wayland_dir holds its runtime folder, where screenshots are
# taken.
start_weston() {
    local width=$1 height=$2
    # A runtime folder of mode 0700, as Wayland clients and compositors require.
    wayland_dir=$(mktemp -d)
    scratch_dirs+=("$wayland_dir")
    chmod 700 "$wayland_dir"
    mkdir "$wayland_dir/shots"
    wayland_env=(XDG_RUNTIME_DIR="$wayland_dir" WAYLAND_DISPLAY=torvane-ci)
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
        --width="$width" --height="$height" --idle-time=0 --log="$artefacts/weston.log" >/dev/null 2>&1 &
    started+=($!)
    wait_until 20 "weston's socket" test -S "$wayland_dir/torvane-ci"
}

# Starts the program on the DC input on the toolkit platform given, xcb or wayland (after
# start_xvfb or start_weston), its standard error in NAME-program.log of the artefacts, with any
# further options given. Sets program, its process id, window_platform and window_log for the
# helpers below.
start_window() {
    window_platform=$1
    window_log="$artefacts/$2-program.log"
    shift 2
    local display_env=()
    [ "$window_platform" != wayland ] || display_env=("${wayland_env[@]}")
    env "${display_env[@]}" QT_QPA_PLATFORM="$window_platform" "$binary" "${dc_input[@]}" "$@" \
        2>"$window_log" &
    program=$!
    started+=("$program")
}

# Whether xdotool finds the program's X window titled window_title, with the options of xdotool
# search given; sets window to it. --all: the window of the program and of the title, where
# xdotool takes either by default.
search_window() {
    window=$(timeout 5 xdotool search --all "$@" --pid "$program" --name "$window_title" \
        2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}

# Sets window to the program's X window once it exists; the words given say where it runs, and
# further options go to xdotool search (--onlyvisible: once a window manager has mapped it).
# xdotool's own --sync gives up at the first X error, which a window destroyed while the search
# walks the tree raises, as the program's side windows are when they close: the search is made
# again instead, every tenth of a second.
find_window() {
    local where=$1
    shift
    wait_until 20 "the window titled '$window_title' to appear $where" search_window "$@"
}

# Whether a window manager announces itself on the root window: it manages the screen.
wm_announced() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# Starts openbox on the display, its log in NAMEopenbox.log of the artefacts after the prefix
# given, and waits for it to manage the screen.
start_openbox() {
    openbox --sm-disable >"$artefacts/${1}openbox.log" 2>&1 &
    started+=($!)
    wait_until 20 "openbox to manage the screen" wm_announced
}

# Whether the window manager has framed the X window given: it says how wide the frame is.
framed() { timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='; }

# Prints the rectangles the window takes on the display, as x, y, width and height: its client
# area, then with its window manager's frame (the client area again where window_manager is
# none); fails unless the window is mapped and viewable and, under a window manager, framed.
window_rectangles() {
    local id=$1 geometry extents state x y width height left=0 right=0 top=0 bottom=0
    geometry=$(timeout 10 xwininfo -id "$id" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { width = $NF } /Height:/ { height = $NF } /Map State:/ { state = $NF }
        END { if (height != "") print state, x, y, width, height }') || true
    [ -n "$geometry" ] || fail "xwininfo gave no geometry of window $id within 10 s"
    read -r state x y width height <<<"$geometry"
    [ "$state" = IsViewable ] || fail "window $id is not viewable: its map state is $state"
    if [ "$window_manager" != none ]; then
        extents=$(timeout 5 xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p') || true
        IFS=', ' read -r left right top bottom <<<"$extents"
        [ -n "$bottom" ] || fail "window $id has no frame extents from the window manager"
    fi
    echo "$x" "$y" "$width" "$height" \
        $((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))
}

# Whether the X window given is no longer shown: unmapped, or destroyed.
window_gone() {
    local state
    state=$(timeout 5 xwininfo -id "$1" 2>&1) || true
    grep -q -e 'Map State: IsUnMapped' -e 'No such window' <<<"$state"
}

# Sets window_x, window_y, window_width and window_height to the window's client area on the
# display, inside any frame, and screen_x and screen_y to the place of its screen.
place_screen() {
    local geometry
    geometry=$(timeout 10 xwininfo -id "$window" | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { width = $NF } /Height:/ { height = $NF }
        END { if (height != "") print x, y, width, height }') || true
    [ -n "$geometry" ] || fail "xwininfo gave no geometry of window $window within 10 s"
    read -r window_x window_y window_width window_height <<<"$geometry"
    screen_x=$((window_x + screen_left_px))
    screen_y=$((window_y + screen_top_px))
}

# Writes weston's scene graph, its windows with their clients, titles, places and buffers, into
# the file given.
dump_scene_graph() {
    timeout 5 env "${wayland_env[@]}" weston-debug scene-graph >"$1" 2>&1
}

# Prints the place on the output, as "(x, y) -> (x, y)", of the window of the program titled as
# given, once weston shows it with a buffer drawn by the program; fails otherwise. With "shown"
# as third word, once weston shows it on its output, whether or not it lists a buffer: it lists
# one only from the program's commit of a picture to its release, which a window repainted only
# now and then seldom shows.
mapped_view() {
    local proof='SHM buffer'
    [ "${3:-}" != shown ] || proof='outputs: [0-9]'
    awk -v pid="PID $program," -v title="top-level window '$2" -v proof="^\t\t$proof" '
        /^\tView / { view = index($0, "role xdg_toplevel, " pid) && index($0, title); place = "" }
        view && /^\t\tposition:/ { place = $2 " " $3 " " $4 " " $5 " " $6 }
        view && $0 ~ proof { print place; found = 1; exit }
        END { exit !found }' "$1"
}

# Whether weston shows the program's main window and its window titled as given on its output,
# writing its scene graph into the file given.
main_and_window_shown() {
    dump_scene_graph "$1" && mapped_view "$1" "Oscilloscope sur port" shown >/dev/null &&
        mapped_view "$1" "$2'" shown >/dev/null
}

# Prints the place on weston's output of the program's window titled as given, as x y width and
# height, from the scene graph in the file given: the whole view, the decorations the toolkit
# draws included.
view_rectangle() {
    mapped_view "$1" "$2'" shown | awk -F '[^0-9]+' '{ print $2, $3, $4 - $2, $5 - $3 }'
}

# Fails unless the X window given is titled as given.
expect_title() {
    local id=$1 expected=$2 title
    title=$(timeout 5 xdotool getwindowname "$id") || fail "xdotool gave no title of $id"
    [ "$title" = "$expected" ] || fail "the $expected window is titled '$title'"
}

# Fails unless the window named, framed at the x y width height given, stands inside the screen
# of screen_width by screen_height pixels and clear of the main window, framed as given last.
expect_beside_main() {
    local name=$1 frame=$2 main_frame=$3 fx fy fw fh mfx mfy mfw mfh
    read -r fx fy fw fh <<<"$frame"
    read -r mfx mfy mfw mfh <<<"$main_frame"
    ((fx >= 0 && fy >= 0 && fx + fw <= screen_width && fy + fh <= screen_height)) ||
        fail "the $name window, framed at $frame, leaves the screen"
    ((fx >= mfx + mfw || fx + fw <= mfx || fy >= mfy + mfh || fy + fh <= mfy)) ||
        fail "the $name window, framed at $frame, covers the main one, framed at $main_frame"
}

# Finds the main window and the side window of the name given, where given, waits for openbox,
# where it is window_manager, to frame both and for a frame sampled, and reads their places into
# the caller's variables: window and side, the two X windows; mx my mw mh and sx sy sw sh their
# client areas; main_frame and side_frame their frames. Fails unless the side window is titled
# with its name, inside the screen and clear of the main window.
find_main_and_side_window() {
    local where=$1 name=$2
    window_title="^$name\$" find_window "$where" --onlyvisible
    side=$window
    find_window "$where" --onlyvisible
    if [ "$window_manager" = openbox ]; then
        wait_until 20 "openbox to frame the main window" framed "$window"
        wait_until 20 "openbox to frame the $name window" framed "$side"
    fi
    wait_for_lines "$window_log" 'frame sampled' 1 20 "a frame sampled with the $name window open"
    read -r mx my mw mh main_frame <<<"$(window_rectangles "$window")"
    read -r sx sy sw sh side_frame <<<"$(window_rectangles "$side")"
    expect_title "$side" "$name"
    expect_beside_main "$name" "$side_frame" "$main_frame"
}

# Captures the whole display into the PNG file given.
grab_display() {
    case $window_platform in
    wayland)
        # weston's screenshooter writes the whole output into the folder it runs in.
        rm -f "$wayland_dir"/shots/*.png
        bounded 20 weston-screenshooter env -C "$wayland_dir/shots" "${wayland_env[@]}" \
            weston-screenshooter
        mv "$wayland_dir"/shots/*.png "$1"
        ;;
    *) bounded 20 "import of the display" import -window root "$1" ;;
    esac
}

# Takes a screenshot of weston's whole output into NAME-output.png of the artefacts and sets
# screen_x and screen_y to the place of the main screen found there by its background; fails
# otherwise, the words given saying where weston placed the windows.
find_screen_on_output() {
    local name=$1 where=$2 corner
    grab_display "$artefacts/$name-output.png"
    corner=$(convert "$artefacts/$name-output.png" -depth 8 -compress none ppm:- |
        "$screen_check" find -) ||
        fail "no screen of $screen_px pixels in the Wayland screenshot, where weston placed $where"
    read -r screen_x screen_y <<<"$corner"
}

# Waits at most 20 s for two more frames of the program to be sampled, and so drawn, before the
# screenshot NAME.png.
wait_for_two_frames() {
    local frames
    frames=$(grep -c 'frame sampled' "$window_log") || true
    wait_for_lines "$window_log" 'frame sampled' $((frames + 2)) 20 \
        "two more frames sampled before $1.png"
}

# The late samples the program reported for the frames that may be on the screen from the time
# its log had the number of lines given: the last frame sampled by then, and every one since.
late_samples_since() {
    awk -v from="$1" '/frame sampled/ { late = $(NF - 2) }
        /frame sampled/ && NR <= from { last = late } /frame sampled/ && NR > from { since += late }
        END { print last + since }' "$window_log"
}

# Cuts the rectangle width height x y out of the PNG file given into a plain PPM file, as
# screen-check reads it.
cut_out() {
    convert "$1" -crop "${2}x$3+$4+$5" +repage -depth 8 -compress none "$6"
}

# The number of pixels in which the screens of two screenshots differ.
screens_differ_by() {
    compare -metric AE "$artefacts/$1-screen.ppm" "$artefacts/$2-screen.ppm" null: 2>&1 || true
}

# Takes a screenshot into NAME.png, waiting first for two more frames of the program to be
# drawn, and keeps its screen, at (screen_x, screen_y), as plain PPM in NAME-screen.ppm.
screenshot() {
    local name=$1
    wait_for_two_frames "$name"
    grab_display "$artefacts/$name.png"
    cut_out "$artefacts/$name.png" "$screen_px" "$screen_px" "$screen_x" "$screen_y" \
        "$artefacts/$name-screen.ppm"
}

# Checks the screen of the screenshot NAME with the checks of screen-check given.
check_screen() {
    local name=$1
    shift
    "$screen_check" check "$artefacts/$name-screen.ppm" "$@" ||
        fail "the screen of $name.png is not as expected"
}

# Clicks the left button in column 300 of the screen and checks, in the screenshot NAME, that T1
# moved there.
click_t1_to_column_300() {
    local name=$1
    bounded 10 "the click on the screen" \
        xdotool mousemove --sync $((screen_x + 300)) $((screen_y + 50)) click 1
    screenshot "$name"
    check_screen "$name" "${picture_after_click[@]}"
}

# Waits at most seconds for the program to end, which it must with status 0; the words given
# say where it ran.
expect_clean_end() {
    local seconds=$1 where=$2 status=0
    wait_ended "$program" "$seconds" "the program" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status $where"
}

# Types the key given, as xdotool names it (ctrl+m), into the X window TARGET, the main window
# (window) or the side window SIDE named NAME, and fails unless the side window goes within 10 s
# and the main window stays.
expect_key_closes() {
    local target=$1 key=$2 name=$3 side=$4 modifier=${2%+*} letter=${2##*+} label into=main after
    # The key as the messages write it: Ctrl+M.
    label="${modifier^}+${letter^^}"
    after="after $label"
    if [ "$target" != "$window" ]; then
        into=$name
        after+=" in it"
    fi
    bounded 10 "$label typed into the $into window" \
        xdotool windowactivate --sync "$target" key --clearmodifiers "$key"
    wait_until 10 "the $name window to go $after" window_gone "$side"
    if window_gone "$window"; then
        fail "the main window went with the $name window"
    fi
}

# Types Alt+F4 into the main window, window, and waits at most 10 s for the program to end with
# status 0; the words given say where it ran.
end_with_alt_f4() {
    bounded 10 "Alt+F4 typed into the main window" \
        xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    expect_clean_end 10 "after Alt+F4 $1"
}
