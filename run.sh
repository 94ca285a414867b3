#!/usr/bin/env bash
# Builds the release tree, writes the demo data set when it is missing, and starts the game.
# Arguments go to the launcher (for example: ./run.sh /job:51).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKR_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
# Written again whenever the writer is newer than the data it wrote.
if [ ! -f build/bin/.demo-data ] || [ build/bin/datagen -nt build/bin/.demo-data ]; then
  build/bin/datagen build/bin && touch build/bin/.demo-data
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
fi
exec build/bin/KestaRunel "$@"
