#!/bin/sh
# Tries the front page's two commands as a newcomer would: in a minimal root
# of a Debian release made by debootstrap, with nothing but git added, on a
# clone of this checkout's current commit, each run as root with an empty
# environment. Prints each command's outcome and time; the logs stay in
# FOLDER (default /var/tmp/qorkmu-fresh/RELEASE), the root is removed.
# Usage (as root): sh tools/fresh-machine.sh bookworm|trixie [FOLDER]
# Installs debootstrap first when it is missing. Needs the network to
# Debian's packages, and about 6 GB in FOLDER while it runs.
set -eu
export DEBIAN_FRONTEND=noninteractive
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 bookworm|trixie [FOLDER]" >&2; exit 2; }
release=$1
case $release in
    bookworm|trixie) ;;
    *) echo "$0: the release is bookworm or trixie, not $release" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
git_here() { git -c safe.directory="$top" -C "$top" "$@"; }  # a checkout of another user's too
commit=$(git_here rev-parse HEAD)
git_here diff --quiet HEAD 2>/dev/null ||
    echo "note: uncommitted changes are not tried, only $commit"
work=${2:-/var/tmp/qorkmu-fresh/$release}
mkdir -p "$work"
# The real path, as the mount table and /proc name it.
work=$(cd "$work" && pwd -P)
case $work in
    *[[:space:]\\]*) echo "$0: $work: a folder without blanks or backslashes, please" >&2; exit 2 ;;
esac
root=$work/qorkmu-root
made=$work/qorkmu-root.made  # the root is this command's own: only then is it removed
points="dev/shm dev/pts dev sys proc"  # innermost first

# What is mounted under root: the points this command mounts, and anything
# the mount table lists below it. Fails when the table cannot be read.
still_mounted() {
    for point in $points; do
        if mountpoint -q "$root/$point" 2>/dev/null; then echo "$root/$point"; fi
    done
    awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts
}
# Ends what still runs in the root (a Wine server, an X server), unmounts,
# and removes the root only when nothing is mounted under it: rm would
# otherwise walk into the host's /dev and /sys.
cleanup() {
    [ -e "$made" ] || return 0
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] &&
            kill -KILL "${process#/proc/}" 2>/dev/null || true
    done
    for point in $points; do
        mountpoint -q "$root/$point" 2>/dev/null || continue
        umount "$root/$point" 2>/dev/null || umount -l "$root/$point" || true
    done
    if ! left=$(still_mounted) || [ -n "$left" ]; then
        echo "$0: $root not removed: still mounted there, or the mount table unreadable:" >&2
        echo "$left" >&2
        return 1
    fi
    rm -rf --one-file-system "$root" && rm -f "$made"
}
trap 'cleanup || exit 1' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if ! command -v debootstrap >/dev/null 2>&1; then
    apt-get update -q >/dev/null
    apt-get install -y -q --no-install-recommends debootstrap >/dev/null
fi
cleanup  # what an interrupted run left
if [ -e "$root" ]; then
    echo "$0: $root is there and not this command's: not touched" >&2
    exit 1
fi
: >"$made"
begun=$(date +%s)
echo "== $release: a minimal root in $root"
debootstrap --variant=minbase "$release" "$root" >"$work/debootstrap.log" 2>&1 ||
    { echo "debootstrap failed: see $work/debootstrap.log" >&2; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
for point in sys dev dev/pts dev/shm; do
    mkdir -p "$root/$point"
    mount --bind "/$point" "$root/$point"
    # Private: mounts made below it stay out of the host's tree.
    mount --make-private "$root/$point"
done
# As the newcomer has it: git, and nothing else added.
in_root() {  # in_root COMMAND: a login of root with an empty environment
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        sh -c "$1" </dev/null
}
in_root 'apt-get update -q && apt-get install -y -q git' >"$work/git.log" 2>&1 ||
    { echo "installing git failed: see $work/git.log" >&2; exit 1; }
git -c safe.directory="$top" clone -q --no-hardlinks "$top" "$root/root/QorKmu01"
git -C "$root/root/QorKmu01" checkout -q --detach "$commit"
echo "   ready in $(($(date +%s) - begun)) s: $(cat "$root/etc/debian_version"), commit $commit"

status=0
for command in demo test; do
    begun=$(date +%s)
    rc=0
    in_root "cd /root/QorKmu01 && sh tools/$command.sh" >"$work/$command.log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] && outcome=passed || { outcome="FAILED ($rc)"; status=1; }
    echo "   sh tools/$command.sh: $outcome in $(($(date +%s) - begun)) s (log: $work/$command.log)"
done
echo "   $(grep -h '^== .* s in all' "$work/test.log" || true)"
exit $status
