#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rooms of the source tree and what each may include. The libraries keep a room from linking
# another's code; this keeps it from reaching another's headers, which a header-only use would
# get past the linker:
#   core     plain C++: nothing of Qt, of the ports or of the shell;
#   ports    the core only;
#   widgets  the core and Qt Widgets, never the scope's state, the ports or the other rooms;
#   program  the core, the ports and Qt Core, no Widgets or Gui (main.cpp alone starts the window);
#   window   everything but main.
set -euo pipefail
src=${1:-$(dirname "$0")/../../src}
status=0

# forbid ROOM PATTERN WHY [EXCEPT]: no file of ROOM may have an include line matching PATTERN.
forbid() {
    local room=$1 pattern=$2 why=$3 except=${4:-}
    local hits
    hits=$(grep -rnE "^#include *$pattern" "$src/$room" | grep -vE "${except:-^$}" || true)
    if [ -n "$hits" ]; then
        printf '%s may not include %s:\n%s\n' "$room" "$why" "$hits" >&2
        status=1
    fi
}

forbid core '[<"](Q|qt)' "Qt"
forbid core '"(ports|widgets|window|program)/' "the ports or the shell"
forbid ports '[<"](Q|qt)' "Qt"
forbid ports '"(widgets|window|program)/' "the shell"
forbid widgets '"(ports|window|program)/' "the ports or the other rooms"
forbid widgets '"core/scope_state\.h"' "the scope's state"
forbid program '"(widgets|window)/' "the window" "/program/main\.cpp:"
forbid program '<Q(Application|Widget|Gui|Screen|Image|Painter|Pixmap|Icon|Window)' \
    "Qt Widgets or Gui" "/program/main\.cpp:"
forbid window '"program/main' "the program's entry"
[ $status -eq 0 ] && echo "include boundaries: 1 passed, 0 failed"
exit $status
