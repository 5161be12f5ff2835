#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the given build types (by default Release and Debug) with GCC and with Clang, tests and
# benchmarks included and warnings as errors, each into its own build-<type>-<compiler>, and runs
# each one's suite. For example: .ci/build-types.sh MinSizeRel
#
# Release with GCC is built as Debian builds the package, with its compiler and the hardening
# flags that dpkg-buildflags gives for debian/rules' options (fortified C library calls, stack
# protector, read-only relocations), so that the suite runs on the package's kind of binary. The
# Clang builds run their suites on a French desktop (LANG and LC_ALL fr_FR.UTF-8) and the GCC
# builds in the caller's locale, so that each build type meets both.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
torvane_install_missing_packages
torvane_install_missing_packages "${torvane_check_packages[@]}"
torvane_generate_locales
export QT_QPA_PLATFORM=offscreen

# One kind of the Debian package's build flags (CPPFLAGS, CXXFLAGS, LDFLAGS).
package_flags() {
    DEB_BUILD_MAINT_OPTIONS=$(sed -n 's/^export DEB_BUILD_MAINT_OPTIONS = //p' debian/rules) \
        dpkg-buildflags --get "$1"
}

declare -A compilers=([gcc]=g++ [clang]=clang++)
declare -A desktops=([gcc]="" [clang]=fr_FR.UTF-8)
build_types=("$@")
[ ${#build_types[@]} -gt 0 ] || build_types=(Release Debug)
for build_type in "${build_types[@]}"; do
    for compiler in gcc clang; do
        build_dir="$torvane_root/build-${build_type,,}-$compiler"
        flags=() notes=""
        if [ "$build_type-$compiler" = Release-gcc ]; then
            flags=(-DCMAKE_CXX_FLAGS="$(package_flags CPPFLAGS) $(package_flags CXXFLAGS)"
                -DCMAKE_EXE_LINKER_FLAGS="$(package_flags LDFLAGS)")
            notes+=", the Debian package's flags"
        fi
        desktop=${desktops[$compiler]}
        [ -z "$desktop" ] || notes+=", its suite on a $desktop desktop"
        printf '\n== %s with %s%s, in %s\n' "$build_type" "$compiler" "$notes" "$build_dir"
        torvane_build "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" \
            -DCMAKE_CXX_COMPILER="${compilers[$compiler]}" \
            -DTORVANE_BUILD_TESTS=ON -DTORVANE_BUILD_BENCH=ON "${flags[@]}"
        if [ -n "$desktop" ]; then
            LANG=$desktop LC_ALL=$desktop ctest --test-dir "$build_dir" --output-on-failure
        else
            ctest --test-dir "$build_dir" --output-on-failure
        fi
    done
done
