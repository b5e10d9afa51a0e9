#!/usr/bin/env bash
# Runs bench/run.sh once with one short repetition and checks what it prints, not the figures
# (a loaded machine may fail a goal): one well-formed line for every goal of bench/goals.txt,
# in its order, and an exit status that agrees with the lines.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

output=$("$here/run.sh" --quick 2>"$errors")
status=$?
fail() {
  echo "check-run: $*" >&2
  printf '%s\n' "--- run.sh printed:" "$output" "--- and on its error output:" >&2
  cat "$errors" >&2
  exit 1
}

if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then fail "run.sh exited with $status"; fi
if [ -s "$errors" ]; then fail "run.sh reported errors"; fi
expected=$(sed 's/#.*//' "$here/goals.txt" | awk 'NF { print $1 }')
line_form='^goal [A-Za-z0-9_.-]+: [^ ].* \(target [^()]+\) (PASS|FAIL)$'
while IFS= read -r line; do
  [[ "$line" =~ $line_form ]] || fail "malformed line: $line"
done <<<"$output"
names=$(sed -E 's/^goal ([^:]+):.*/\1/' <<<"$output")
[ "$names" = "$expected" ] || fail "goal lines are not one per goal in order; expected: $(echo $expected)"
failed=$(grep -c ' FAIL$' <<<"$output")
if [ "$failed" -gt 0 ] && [ "$status" -ne 1 ]; then fail "a goal failed but run.sh exited with $status"; fi
if [ "$failed" -eq 0 ] && [ "$status" -ne 0 ]; then fail "every goal passed but run.sh exited with $status"; fi
printf '%s\n' "$output"
