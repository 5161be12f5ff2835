#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks of the sources that need no build: every C++ file is formatted as .clang-format
# says, every statement under its braces, and every shell script passes shellcheck.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
torvane_install_missing_packages "${torvane_check_packages[@]}"

# Every file of the tree but the build folders, which .gitignore names.
sources() {
    find . \( -path './build*' -o -path ./.git -o -path ./.cache \) -prune -o -type f \
        \( "$@" \) -print0
}

# Version 15, Debian 12's newest, is the first to insert the braces; an older one reads no
# .clang-format that asks for them.
clang-format-15 --version
sources -name '*.cpp' -o -name '*.h' | xargs -0 clang-format-15 --dry-run --Werror
shellcheck --version | grep '^version'
{ sources -name '*.sh' && printf '%s\0' .ci/run; } | xargs -0 shellcheck
