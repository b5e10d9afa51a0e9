#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14) and runs each one for a while on its seed corpus.
# Usage: scripts/fuzz.sh [seconds per target, default 15] [target name ...]
# The targets come from the asan build, which also holds the sanitizer tests, so CI compiles
# the engine once for both; MERGECAMP_FUZZ_PRESET=fuzz builds only the libraries and fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
shift || true
preset=${MERGECAMP_FUZZ_PRESET:-asan}
./scripts/build.sh "$preset"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build/$preset/bin/*Fuzz; do targets+=("$(basename "$exe")"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Targets run side by side, one a core (MERGECAMP_FUZZ_JOBS to change), so CI's two cores give
# every target its full time in half the wall time.
jobs=${MERGECAMP_FUZZ_JOBS:-$(nproc)}

fuzz_one() {
  local target=$1
  local corpus="$work/$target"
  mkdir -p "$corpus"
  # Seeds are read from the repository; what the fuzzer adds stays in the scratch folder.
  local seeds="fuzz/corpus/${target%Fuzz}"
  local inputs=("$corpus")
  [ -d "$seeds" ] && inputs+=("$seeds")
  local dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  if "build/$preset/bin/$target" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=0 \
      "${inputs[@]}" 2>"$work/$target.log"; then
    echo "== $target for ${seconds}s: $(grep -E '^#[0-9]+.*DONE' "$work/$target.log" | tail -n 1)"
  else
    tail -n 60 "$work/$target.log"
    echo "$target found a failure"
    return 1
  fi
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
