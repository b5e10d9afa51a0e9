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
for target in "${targets[@]}"; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  # Seeds are read from the repository; what the fuzzer adds stays in the scratch folder.
  seeds="fuzz/corpus/${target%Fuzz}"
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  echo "== $target for ${seconds}s"
  if [ -d "$seeds" ]; then
    "build/$preset/bin/$target" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "$seeds" 2>"$work/$target.log" ||
      { tail -n 60 "$work/$target.log"; echo "$target found a failure"; exit 1; }
  else
    "build/$preset/bin/$target" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>"$work/$target.log" ||
      { tail -n 60 "$work/$target.log"; echo "$target found a failure"; exit 1; }
  fi
  grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units' "$work/$target.log" | tail -n 1 || true
done
