#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the source tree into DEST, which it makes if missing, without the build folders, the
# version control and the editors' caches: what a build there starts from holds nothing of the
# builds made here. Usage: .ci/copy-tree.sh DEST
set -euo pipefail
[ $# -eq 1 ] || {
    echo "usage: $0 DEST" >&2
    exit 2
}
mkdir -p "$1"
dest=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
tar --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=./.cache -cf - . |
    tar -C "$dest" -xf -
