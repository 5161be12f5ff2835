#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reliability and security checks beyond the test suite (which .ci/run runs plain and under the
# sanitizers, soak, monkey, shutdown and privilege tests included).
#
# Usage: .ci/reliability.sh [STEP...]   runs the steps named, in the order given, or all of them:
#   ports           the binary never calls iopl and asks ioperm for 0x378..0x379 only; a user
#                   without privilege is refused, sees the error box and ends on a stop signal;
#   memcheck        the real program under valgrind for 500 sweeps, no error and no definite leak;
#   fuzz            the spin-edit text, the command line and the reference traces under libFuzzer;
#   window          the real window on an X server, its pixels read from a screenshot, a click on
#                   the screen, Ctrl+C and the clipboard, the close box;
#   window-manager  the same under a window manager (openbox), which frames, activates and
#                   closes the window;
#   wayland         the window under a Wayland compositor (weston, headless), which never
#                   activates it: frames sampled, the picture read from a screenshot, SIGTERM;
#   measures        the measurement window opened by --measurements on French, German and English
#                   desktops: under openbox beside the main window and inside the screen, the
#                   main screen's pixels, Ctrl+M closes it, Alt+F4; where the centred main window
#                   leaves it no room, at scales 1 and 2, under openbox and with no window
#                   manager: the main window moved, both frames inside the screen and clear of
#                   each other, the level strip the main window's; under weston both windows
#                   shown, the main screen's pixels, SIGTERM;
#   kernel-rules    names another user planted in a sticky folder, under Debian's
#                   fs.protected_* settings (set, then put back): refused as the shell refuses them;
#   trigger         the trigger window opened by --trigger-window over a simulated square wave
#                   of 500 Hz, on French, German and English desktops: under openbox and (once)
#                   with no window manager mapped, titled, inside the screen and clear of the main
#                   window; the main screen the same pixel for pixel from frame to frame, the
#                   trigger's mark and the rising edge on its column, the light lit; under openbox
#                   a click on Normal and End on the level's slider light it amber and keep the
#                   trace, Auto turns it off and the picture moves, Ctrl+D closes the window,
#                   Alt+F4 the program; under weston both windows shown, the screen still, SIGTERM;
#   roll            the rolling display of --trigger roll over a simulated sine of 1 Hz, on
#                   French, German and English desktops: under openbox the screen fills from its
#                   right edge, its first division empty early on, then full and moving; Capture
#                   holds it still; Capture again and the mS / Div "-" three times to 1 s a
#                   division empty it, and it fills again from the right at 38 columns a second;
#                   Alt+F4; under weston, the trigger window open too, both windows shown, the
#                   screen filling from the right and moving, SIGTERM;
#   fourier         the spectrum window opened by --spectrum over a simulated square wave of
#                   1 kHz, on French, German and English desktops: under openbox on a 1366 by 768
#                   screen mapped, titled, inside the screen and clear of the main window; its
#                   plot found in a screenshot, the fundamental the highest line, on the column of
#                   1 kHz, the odd harmonics to 9 kHz at their levels, the even ones and the noise
#                   under them; a click on the plot at 3 kHz draws the cursor's red line there;
#                   Ctrl+F in the window closes it, on the main window opens it again with its
#                   spectrum, Alt+F4 ends the program; under weston both windows shown, the plot's
#                   lines the same, SIGTERM.
# Each step is .ci/reliability/NN-STEP.sh, run as a process of its own over the helpers of
# .ci/reliability/lib.sh. Artefacts (screenshots, logs, fuzz statistics) go to build/reliability/,
# emptied at each run. Run it as root, or as a user who may sudo, like the other scripts.
# TORVANE_FUZZ_SECONDS sets each fuzzer's time; TORVANE_BUILD_DIR and TORVANE_FUZZ_BUILD_DIR put
# the two builds elsewhere than build/ and build-fuzz/.
set -euo pipefail
# shellcheck source=.ci/reliability/lib.sh
source "$(dirname "$0")/reliability/lib.sh"

# The steps in the order of their files' numbers, each named by its file's name after the number.
step_files=(.ci/reliability/[0-9][0-9]-*.sh)
step_names=()
for file in "${step_files[@]}"; do
    name=${file##*/}
    name=${name#[0-9][0-9]-}
    step_names+=("${name%.sh}")
done

usage() { sed -n '3,/^[^#]/s/^# \{0,1\}//p' "$0"; }

# The file of the step named, if there is one.
step_file() {
    local index
    for index in "${!step_names[@]}"; do
        [ "${step_names[$index]}" != "$1" ] || {
            echo "${step_files[$index]}"
            return 0
        }
    done
    return 1
}

chosen=("$@")
[ $# -gt 0 ] || chosen=("${step_names[@]}")
for name in "${chosen[@]}"; do
    case $name in
    -h | --help)
        usage
        exit 0
        ;;
    esac
    step_file "$name" >/dev/null || {
        echo "reliability: no step named '$name'" >&2
        usage >&2
        exit 2
    }
done

torvane_packages+=(
    binutils strace valgrind                  # symbol and system-call checks, memcheck
    clang libclang-rt-14-dev                  # libFuzzer
    xvfb xdotool imagemagick libx11-dev       # the window end to end, its close request
    openbox x11-utils                         # under a window manager; xprop and xwininfo
    weston qt6-wayland                        # under a Wayland compositor
    xclip                                     # the picture Ctrl+C puts on the clipboard
)
torvane_install_missing_packages

# The steps run the program and the checker alone: the build leaves the suite out, which CI runs
# in its other builds, and which scripts/test.sh turns on again in this folder.
torvane_build "$build_dir" -DTORVANE_SANITIZE=OFF -DTORVANE_BUILD_TESTS=OFF \
    -DTORVANE_BUILD_BENCH=OFF
cmake --build "$build_dir" --target screen-check
rm -rf "$artefacts"
mkdir -p "$artefacts"

for name in "${chosen[@]}"; do
    bash "$(step_file "$name")" || fail "the $name step"
done

step "reliability checks passed: ${chosen[*]}"
cat "$artefacts/summary.txt"
