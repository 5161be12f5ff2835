#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's test command as a newcomer runs it on a fresh Debian 12 machine: a minbase root made
# anew by debootstrap, a copy of the tree without its build folders in root's home there, and
# scripts/test.sh run in it as root, in a chroot with /proc, /dev and /sys bound. Whatever the
# suite needs must come from the project's own lists, so a package they miss fails here, where
# nothing that this machine installed by hand can stand in for it. As in the rest of CI the
# desktop locales are generated first and TORVANE_CI=1 turns a missing tool into a failure
# instead of a skip.
#
# The root comes from the Debian mirror that this machine's apt uses for bookworm (or
# TORVANE_DEBIAN_MIRROR), and nothing of it is kept: every run downloads and unpacks it again,
# so that no package left from an earlier run can hide one that the lists miss. The root is a
# file system in memory mounted under TMPDIR (/tmp by default), of about 3 GB once the suite has
# run. It runs as root, through sudo when started by another user.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || exec sudo "$PWD/.ci/fresh-root.sh"
source scripts/deps.sh

fail() {
    echo "fresh-root: $*" >&2
    exit 1
}
torvane_install_missing_packages "${torvane_fresh_root_packages[@]}"

readonly suite=bookworm
# apt's own fields, not the shell's.
# shellcheck disable=SC2016
mirror=${TORVANE_DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI)' "Release: $suite" \
    'Component: main' 'Created-By: Packages' | head -n 1)}
[ -n "$mirror" ] || fail "apt has no source for $suite main: set TORVANE_DEBIAN_MIRROR"

root=$(mktemp -d "${TMPDIR:-/tmp}/torvane-fresh-root.XXXXXX")

# Whether anything is still mounted at or under the root.
mounted_in_root() { awk -v root="$root" '$5 == root || index($5, root "/") == 1 { found = 1 }
    END { exit !found }' /proc/self/mountinfo; }

# Runs whatever happens: ends what the suite left running in the root (a server that a test
# started keeps the bound file systems busy), then unmounts the bound file systems and the root
# itself, which takes its files with it: nothing is ever removed file by file, which through a
# bound /dev or /sys would reach this machine's own.
cleanup() {
    local process
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2>/dev/null)" != "$root" ] ||
            kill -KILL "${process#/proc/}" 2>/dev/null || true
    done
    if mounted_in_root; then
        umount -R "$root" 2>/dev/null || umount -R -l "$root" || true
    fi
    if mounted_in_root; then
        echo "fresh-root: could not unmount all of $root; left it in place" >&2
        exit 1
    fi
    rmdir "$root"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The root in memory, made and removed faster than on disk, and a mount point of its own, as / is
# on a machine (a test makes it private in a mount namespace of its own).
mount -t tmpfs -o size=8g,mode=755 torvane-fresh-root "$root"
mount --make-private "$root"
printf '\n== a fresh Debian %s root from %s, in %s\n' "$suite" "$mirror" "$root"
debootstrap --variant=minbase "$suite" "$root" "$mirror"
.ci/copy-tree.sh "$root/root/torvane"

# This machine's file systems bound under the root, each a slave of this machine's own: what is
# mounted or unmounted under the root never reaches them.
for system in proc dev sys; do
    mount --rbind "/$system" "$root/$system"
    mount --make-rslave "$root/$system"
done

# A login's environment and nothing of this one's but the parallel levels. In the background, so
# that a stop signal reaches the trap at once instead of after the suite.
chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TORVANE_CI=1 CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL" \
    CTEST_PARALLEL_LEVEL="$CTEST_PARALLEL_LEVEL" \
    bash -c 'cd ~/torvane && source scripts/deps.sh && torvane_generate_locales && scripts/test.sh' &
wait $!
