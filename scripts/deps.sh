# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need, when some are missing.
# Sourced by the other scripts; runs apt-get through sudo when not root.
torvane_packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev libgl-dev           # Qt 6 Widgets, Test
    libgtest-dev libbenchmark-dev    # tests and benchmarks
    fonts-liberation                 # metric-compatible with Arial, the front panel's font
    fonts-dejavu-core                # the arrows of the edge panel when Wingdings 3 is absent
    xvfb xauth                       # a real X server for the end-to-end window checks
    libcap2-bin                      # setcap: the test of a binary given file capabilities
)

# What packaging, checking the desktop files and remaking the pictures need on top, for CI and
# docs/make-screenshot.sh. The Debian package's own build needs are in debian/control.
torvane_packaging_packages=(
    build-essential                  # make and the compiler set every Debian package build assumes
    dpkg-dev debhelper               # dpkg-buildpackage and dh, debhelper compat 13
    lintian                          # the Debian package checks
    desktop-file-utils               # desktop-file-validate for data/torvane.desktop
    appstream                        # appstreamcli validate for the metainfo
    groff-base man-db                # groff -ww and man -l for the manual page
    librsvg2-bin                     # rsvg-convert: the icon renders, the wiring diagram check
    xdotool                          # drives the window under Xvfb for the screenshot
    imagemagick                      # import and identify: capture and measure the screenshot
)

# Installs the given packages that are missing, by default those of torvane_packages.
torvane_install_missing_packages() {
    local wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${torvane_packages[@]}")
    local missing=()
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds into $1 with any further CMake arguments.
torvane_build() {
    local build_dir=$1
    shift
    cmake -S "$torvane_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build_dir" -j "$(nproc)"
}

torvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
