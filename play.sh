#!/usr/bin/env bash
# Sets up and starts the game: a window when a display is available, otherwise a bounded
# headless autoplay run that prints what happens. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh release
exe=build/release/bin/mergecamp
# A window needs a display and a build with the window front end (it offers --window).
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$exe" --help | grep -q -- '--window'; then
  exec "$exe" "$@"
else
  echo "No window available: running headless autoplay for 120 seconds of game time."
  exec "$exe" --headless --autoplay --seconds 120 --log-level Log "$@"
fi
