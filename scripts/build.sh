#!/usr/bin/env bash
# Configures and builds one preset (default: release). Used by play.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
# CI treats warnings as errors; a player's build does not stop on a new compiler's warning.
# CI also keeps only line tables for debug info, which is enough for its backtraces and cheaper.
if [ -n "${CI:-}" ]; then
  export MERGECAMP_WERROR=ON
  debug_info=${MERGECAMP_DEBUG_INFO:-lines}
else
  export MERGECAMP_WERROR=${MERGECAMP_WERROR:-OFF}
  debug_info=${MERGECAMP_DEBUG_INFO:-full}
fi
jobs=${MERGECAMP_JOBS:-$(nproc)}
# Paths relative to the checkout, so ccache serves a fresh clone (CI) from earlier builds.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --preset "$preset" -DMERGECAMP_DEBUG_INFO="$debug_info" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
