#!/usr/bin/env bash
# Installs what is missing, builds a preset (default: release) and runs every test.
# Usage: ./test.sh [release|debug|asan]
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-release}
./scripts/install-deps.sh
./scripts/build.sh "$preset"
ctest --preset "$preset" -j "${MERGECAMP_JOBS:-$(nproc)}" --timeout 600
