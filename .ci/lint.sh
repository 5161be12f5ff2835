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

# Debian 12's own clang-format (version 14), which a newcomer's editor runs, and version 15, the
# first to insert the braces: .clang-format stays readable by 14, and .ci/braces adds the braces
# to it for 15. Both must leave every file as it is.
clang-format --version
sources -name '*.cpp' -o -name '*.h' | xargs -0 clang-format --dry-run --Werror
clang-format-15 --version
sources -name '*.cpp' -o -name '*.h' |
    xargs -0 clang-format-15 --style=file:.ci/braces/.clang-format --dry-run --Werror
shellcheck --version | grep '^version'
{ sources -name '*.sh' && printf '%s\0' .ci/run; } | xargs -0 shellcheck
