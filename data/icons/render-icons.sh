#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon's PNG sizes from torvane.svg into <size>x<size>/torvane.png, the sizes of the
# hicolor theme's fixed-size folders. The PNGs are committed, so building needs no SVG renderer;
# run this again after changing the SVG. Needs rsvg-convert (package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/torvane.png" torvane.svg
done
