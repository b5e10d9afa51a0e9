#!/usr/bin/env bash
# Power-cut approximation for the save files (on demand, as root; not part of CI).
# Usage: scripts/powercut.sh [trials, default 40] [build folder, default build/release]
#
# The saves live on a loop-mounted ext4 image. Each trial runs the saving driver, which dies by
# SIGKILL inside a random file operation of a save pass; the image is copied at once, as the
# disk would stand if the power went then (what the kernel had not yet written out is not in
# the copy), the copy is mounted (its journal replays) and loaded. The run passes with no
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

work=$(mktemp -d)
cleanup() {
  mountpoint -q "$work/live" && umount "$work/live"
  mountpoint -q "$work/cut" && umount "$work/cut"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/live" "$work/cut"

# One series: prints "unreadable lost trials" of the whole series on its last line.
series() {
  local label=$1
  truncate -s 64M "$work/disk.img"
  mkfs.ext4 -q -F "$work/disk.img"
  mount -o loop "$work/disk.img" "$work/live"
  mkdir -p "$work/live/saves"
  local unreadable=0 lost=0 trial
  for ((trial = 1; trial <= trials; trial++)); do
    # A pass changes the disk 13 times (a buffer and a rotation per slot, the folder sync): 14 to
    # 79 falls anywhere from the second pass to the seventh.
    local killAt=$((14 + RANDOM % 66))
    "$driver" save "$work/live/saves" "$work/progress" "$killAt" 2>"$work/driver.log" && true
    local status=$?
    if [ "$status" -ne 137 ]; then
      echo "$label trial $trial: the driver ended with $status, not by its kill"; cat "$work/driver.log"; exit 1
    fi
    cp --sparse=always "$work/disk.img" "$work/cut.img"
    mount -o loop "$work/cut.img" "$work/cut"
    local line
    line=$("$driver" check "$work/cut/saves" "$work/progress")
    umount "$work/cut"
    echo "$label trial $trial (killed at operation $killAt): $line"
    local u=${line#*unreadable=}; u=${u%% *}
    local l=${line#*lost=}; l=${l%% *}
    unreadable=$((unreadable + u))
    lost=$((lost + l))
  done
  umount "$work/live"
  rm -f "$work/disk.img" "$work/cut.img"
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
