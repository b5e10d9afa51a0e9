#!/usr/bin/env bash
# Configures and builds one preset (default: release). Used by play.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
# CI treats warnings as errors; a player's build does not stop on a new compiler's warning.
if [ -n "${CI:-}" ]; then export MERGECAMP_WERROR=ON; else export MERGECAMP_WERROR=${MERGECAMP_WERROR:-OFF}; fi
jobs=${MERGECAMP_JOBS:-$(nproc)}
# Paths relative to the checkout, so ccache serves a fresh clone (CI) from earlier builds.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
