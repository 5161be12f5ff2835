# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Installs the Debian packages that building, running and testing need, when some are missing.
# Sourced by the other scripts; runs apt-get through sudo when not root.
torvane_packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev libgl-dev           # Qt 6 Widgets, Test
    qt6-translations-l10n            # the toolkit's own dialogs in the desktop's language
    qt6-wayland                      # the window on a Wayland desktop, and its test of one absent
    libzip-dev                       # writes and reads the sigrok sessions (ZIP archives)
    libfftw3-dev                     # FFTW, the spectrum's transform
    libgtest-dev libbenchmark-dev    # tests and benchmarks
    fonts-liberation                 # metric-compatible with Arial, the front panel's font
    fonts-dejavu-core                # the arrows of the edge panel when Wingdings 3 is absent
    xvfb xauth                       # a real X server for the end-to-end window checks
    libcap2-bin                      # setcap: the test of a binary given file capabilities
    sigrok-cli                       # the real reader that the tests check the sessions with
    tzdata                           # the time zones the logger's clock column is tested in
)

# What CI's checks of the sources need on top, for .ci/build-types.sh and .ci/lint.sh. Used by
# the scripts that source this file.
# shellcheck disable=SC2034
torvane_check_packages=(
    clang                            # the second compiler, which CI builds Release and Debug with
    clang-format                     # that .clang-format is applied to every C++ file, as
                                     # Debian's own version (14) applies it
    clang-format-15                  # and braces around every statement (InsertBraces needs 15)
    shellcheck                       # the shell scripts
    dpkg-dev                         # dpkg-buildflags: the Debian package's flags on one build
)

# What CI's run of the README's test command in a fresh Debian root needs, for .ci/fresh-root.sh.
# shellcheck disable=SC2034
torvane_fresh_root_packages=(
    debootstrap                      # makes the fresh root from the mirror apt uses
)

# What packaging, checking the desktop files and remaking the pictures need on top, for CI and
# docs/make-screenshot.sh. The Debian package's own build needs are in debian/control. Used by
# the scripts that source this file.
# shellcheck disable=SC2034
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

# The C library's locales of the desktops the program is for. The tests that need one skip where
# it is missing, and fail in CI, which generates them all.
torvane_locales=(fr_FR.UTF-8 de_DE.UTF-8 en_US.UTF-8)

# Installs the locales package and generates those of torvane_locales that are missing.
torvane_generate_locales() {
    torvane_install_missing_packages locales
    local locale installed missing=()
    installed=$(locale -a)
    for locale in "${torvane_locales[@]}"; do
        # locale -a names fr_FR.UTF-8 as fr_FR.utf8.
        grep -qix "${locale/UTF-8/utf8}" <<<"$installed" || missing+=("$locale")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Generating locales: ${missing[*]}"
    for locale in "${missing[@]}"; do
        # /etc/locale.gen lists every supported locale commented out, as "# fr_FR.UTF-8 UTF-8".
        [ ! -f /etc/locale.gen ] ||
            "${sudo[@]}" sed -i "s/^# *\(${locale} UTF-8\)\$/\1/" /etc/locale.gen
        grep -qxs "${locale} UTF-8" /etc/locale.gen ||
            echo "${locale} UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${sudo[@]}" locale-gen
}

# Builds and tests use every processor unless CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# say otherwise, as on a machine shared with others.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# Configures $1 with any further CMake arguments, which may name another build type. Warnings are
# errors here, for the project's own builds; a user's plain CMake build only warns, so that a
# newer compiler cannot break it.
torvane_configure() {
    local build_dir=$1
    shift
    cmake -S "$torvane_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTORVANE_WERROR=ON "$@"
}

# Configures and builds into $1 with any further CMake arguments.
torvane_build() {
    torvane_configure "$@"
    cmake --build "$1"
}

torvane_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
