#!/usr/bin/env bash
# Installs what is missing, builds the game as players get it and starts it:
# in a window where there is a display, else headless. Options go to the
# game (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ "${DEV:-0}" == 1 ]]; then
  development=ON
  build="${BUILD_DIR:-$root/build/dev}"
else
  development=OFF
  build="${BUILD_DIR:-$root/build/release}"
fi
for arg in "$@"; do
  if [[ "$arg" == --help || "$arg" == -h ]]; then
    cat <<'EOF'
usage: [DEV=1] [BUILD_DIR=DIR] bash tools/run-game.sh [GAME OPTIONS]
Builds the game (a release build in build/release) and starts it.
  DEV=1        build the development configuration (developer overlay and
               logs) into build/dev instead
  BUILD_DIR    the build folder to use
The game's options:
EOF
    break
  fi
done
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_DEVELOPMENT_BUILD="$development" \
  -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
# A build's progress shows; an up-to-date one says nothing.
cmake --build "$build" -j "$(nproc)" --target game | { grep -vE '^(\[0/[0-9]+\] Re-checking globbed directories|ninja: no work to do)' || true; }
exec "$build/game" "$@"
