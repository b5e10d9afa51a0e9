#!/usr/bin/env bash
# Power-cut approximation for the save files (on demand, as root; not part of CI).
# Usage: scripts/powercut.sh [trials, default 40] [build folder, default build/release]
#
# The saves live on a loop-mounted ext4 image. Each trial runs the saving driver, which dies by
# SIGKILL inside a random file operation of a save pass; the image is copied at once, as the
# disk would stand if the power went then (what the kernel had not yet written out is not in
# the copy), the copy is mounted (its journal replays) and loaded. The image itself sits on an
# XFS image so that the copy is a reflink, taken in one step: a plain copy of a live image reads
# it over tens of milliseconds while the kernel may still write to it, and a copy torn that way
# is no state the disk ever had. The run passes with no
# unreadable slot and no slot older than the last finished save pass, so at most the pass under
# way is lost. Then the control run repeats it with MERGECAMP_SKIP_FSYNC=1 and must show losses,
# or the harness could not see what the fsyncs are for.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=${1:-40}
build=${2:-build/release}
driver="$build/bin/powercut-driver"
[ -x "$driver" ] || { echo "no $driver: build first (scripts/build.sh release)"; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "powercut.sh mounts disk images: run it as root"; exit 2; }
command -v mkfs.xfs >/dev/null || { echo "powercut.sh needs mkfs.xfs (Debian package xfsprogs)"; exit 2; }

work=$(mktemp -d)
cleanup() {
  mountpoint -q "$work/live" && umount "$work/live"
  mountpoint -q "$work/cut" && umount "$work/cut"
  mountpoint -q "$work/host" && umount "$work/host"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/host" "$work/live" "$work/cut"
truncate -s 512M "$work/host.img"
mkfs.xfs -q -m reflink=1 "$work/host.img"
mount -o loop "$work/host.img" "$work/host"
disk="$work/host/disk.img"
cut="$work/host/cut.img"

# One series on a fresh image: a line per trial and a summary; leaves "unreadable lost" (slot
# counts over the series) in result.
series() {
  local label=$1
  truncate -s 64M "$disk"
  mkfs.ext4 -q -F "$disk"
  mount -o loop "$disk" "$work/live"
  mkdir -p "$work/live/saves"
  local unreadable=0 lost=0 trial
  for ((trial = 1; trial <= trials; trial++)); do
    # A pass changes the disk 13 times (a buffer and a rotation per slot, the folder sync), and a
    # run may start with one right after loading: 14 to 79 falls from the second pass to the
    # seventh.
    local killAt=$((14 + RANDOM % 66))
    # The braces take the shell's own "Killed" line: the kill is the plan, not news.
    { "$driver" save "$work/live/saves" "$work/progress" "$killAt" 2>"$work/driver.log"; } 2>/dev/null && true
    local status=$?
    if [ "$status" -ne 137 ]; then
      echo "$label trial $trial: the driver ended with $status, not by its kill"; cat "$work/driver.log"; exit 1
    fi
    cp --reflink=always "$disk" "$cut"
    mount -o loop "$cut" "$work/cut"
    local line
    line=$("$driver" check "$work/cut/saves" "$work/progress")
    umount "$work/cut"
    rm -f "$cut"
    echo "$label trial $trial (killed at operation $killAt): $line"
    local u=${line#*unreadable=}; u=${u%% *}
    local l=${line#*lost=}; l=${l%% *}
    unreadable=$((unreadable + u))
    lost=$((lost + l))
  done
  umount "$work/live"
  rm -f "$disk"
  echo "$label: $trials trials, $unreadable unreadable slots, $lost slots older than the last finished save"
  result="$unreadable $lost"
}

series "with fsync"
read -r unreadable lost <<<"$result"
MERGECAMP_SKIP_FSYNC=1 series "control, no fsync"
read -r controlUnreadable controlLost <<<"$result"

failed=0
if [ "$unreadable" -ne 0 ] || [ "$lost" -ne 0 ]; then
  echo "FAIL: the saves lost more than the save pass under way"; failed=1
fi
if [ $((controlUnreadable + controlLost)) -eq 0 ]; then
  echo "FAIL: the control run without fsyncs lost nothing, so this harness cannot see a loss"; failed=1
fi
[ "$failed" -eq 0 ] && echo "PASS: $trials power cuts lost at most the save pass under way; the control run lost $controlLost and could not read $controlUnreadable"
exit "$failed"
