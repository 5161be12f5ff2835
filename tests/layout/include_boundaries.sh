#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rooms of the source tree and what each may include. The libraries keep a room from linking
# another's code; this keeps it from reaching another's headers, which a header-only use would
# get past the linker. Every arrow points down:
#   core     plain C++: nothing of Qt, of the ports, of the system's room or of the shell. Its
#            rooms are stacked, each using only those listed before it and the state at the
#            top of core/ (scope_state.h and the units of frames and time), which uses none:
#              text         number formats, plain numbers, names' bytes, the user's texts
#              acquisition  the port, the frame's acquisition, clocks, timing, the trigger
#              display      the canvas, the screen, the sweep, the trace's mapping, the cursors
#              measure      the measurements and the readouts
#              files        CSV, sigrok sessions, reference traces, the logger's lines
#   ports    the core only;
#   system   the core and the system's calls: files written whole or in place;
#   widgets  the core and Qt Widgets, never the scope's state, the ports or the other rooms;
#   program  the core, the ports, the system's room and Qt Core, no Widgets or Gui;
#   window   the core, the ports, the system's room and the widgets, never the program.
# main.cpp, beside the rooms, puts the program and the window together.
set -euo pipefail
src=${1:-$(dirname "$0")/../../src}
status=0

core_rooms=(text acquisition display measure files)

# forbid ROOM PATTERN WHY: no file of ROOM may have an include line matching PATTERN.
forbid() {
    local room=$1 pattern=$2 why=$3
    local hits
    hits=$(grep -rnE "^#include *$pattern" "$src/$room" || true)
    if [ -n "$hits" ]; then
        printf '%s may not include %s:\n%s\n' "$room" "$why" "$hits" >&2
        status=1
    fi
}

# Every folder is a room this check knows: a new one must be given its place here first.
for folder in "$src"/*/ "$src"/core/*/; do
    room=${folder#"$src"/}
    room=${room%/}
    case $room in
    core | ports | system | widgets | program | window) ;;
    core/*) [[ " ${core_rooms[*]} " == *" ${room#core/} "* ]] || {
        printf 'core/%s is no room of the core that this check knows\n' "${room#core/}" >&2
        status=1
    } ;;
    *)
        printf '%s is no room that this check knows\n' "$room" >&2
        status=1
        ;;
    esac
done

forbid core '[<"](Q|qt)' "Qt"
forbid core '"(ports|system|widgets|window|program)/' "the ports, the system's room or the shell"
# The state at the top of the core uses none of its rooms; each room only those below it.
hits=$(grep -nE '^#include *"core/[a-z_]+/' "$src"/core/*.h "$src"/core/*.cpp || true)
if [ -n "$hits" ]; then
    printf "the core's state may not include its rooms:\n%s\n" "$hits" >&2
    status=1
fi
for ((i = 0; i < ${#core_rooms[@]} - 1; ++i)); do
    above=$(IFS='|' && echo "${core_rooms[*]:i+1}")
    forbid "core/${core_rooms[i]}" "\"core/($above)/" "the core's rooms above it"
done
forbid ports '[<"](Q|qt)' "Qt"
forbid ports '"(system|widgets|window|program)/' "the system's room or the shell"
forbid system '[<"](Q|qt)' "Qt"
forbid system '"(ports|widgets|window|program)/' "the ports or the shell"
forbid widgets '"(ports|system|window|program)/' "the ports, the system's room or the other rooms"
forbid widgets '"core/scope_state\.h"' "the scope's state"
forbid program '"(widgets|window)/' "the window"
forbid program '<Q(Application|Widget|Gui|Screen|Image|Painter|Pixmap|Icon|Window)' \
    "Qt Widgets or Gui"
forbid window '"program/' "the program"
[ $status -eq 0 ] && echo "include boundaries: 1 passed, 0 failed"
exit $status
