# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the docs' picture scripts share, sourced by them: the program given or built, a private
# Xvfb server (no window manager, so that a window's picture is its client area alone), the
# program started on the simulated converter with French numbers, and its window found by title.
# `scratch`, `binary` and `window` are set here for the script to use.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/deps.sh"

# The script's messages begin with its name.
picture_script=$(basename "$0" .sh)

scratch=$(mktemp -d)
xvfb_pid=
scope_pid=
picture_cleanup() {
    [ -n "$scope_pid" ] && kill "$scope_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap picture_cleanup EXIT

fail() {
    echo "$picture_script: $*" >&2
    exit 1
}

# The program given, else one built into build/ (tests and benchmarks off), into `binary`; and
# what taking pictures needs, installed where it is missing.
picture_binary() {
    binary=${1:-}
    torvane_install_missing_packages xvfb xdotool imagemagick
    if [ -z "$binary" ]; then
        torvane_install_missing_packages
        torvane_build "$torvane_root/build" -DTORVANE_BUILD_TESTS=OFF -DTORVANE_BUILD_BENCH=OFF
        binary=$torvane_root/build/src/torvane
    fi
}

# Xvfb with a screen of that size (WIDTHxHEIGHT) on a free display, which it writes on
# descriptor 3, as DISPLAY.
picture_display() {
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$scratch/display" \
        2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || {
        cat "$scratch/xvfb.log" >&2
        fail "Xvfb did not start"
    }
    DISPLAY=:$(cat "$scratch/display")
    export DISPLAY
}

# The program on the simulated converter with these options, with French regional settings for
# the numbers (decimal comma), as on the instrument's front panel: Qt takes them from LC_NUMERIC
# even where the system has no French locale generated.
picture_program() {
    env -u LC_ALL LC_CTYPE=C.UTF-8 LC_NUMERIC=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$scratch" "$binary" --simulate "$@" >"$scratch/torvane.log" 2>&1 &
    scope_pid=$!
}

# Waits for the program's window of that title (an extended regular expression) to be shown, into
# `window`. By process and title together (--all): xdotool otherwise takes either alone, and the
# main window would answer for any other.
picture_window() {
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --all --onlyvisible --pid "$scope_pid" --name "$1" \
            2>/dev/null | head -n 1) && [ -n "$window" ] && break
        kill -0 "$scope_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || {
        cat "$scratch/torvane.log" >&2
        fail "the window '$1' did not appear"
    }
}
