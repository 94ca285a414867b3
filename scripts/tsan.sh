#!/usr/bin/env bash
# Builds the threaded tests with ThreadSanitizer (in build-tsan/) and runs them. Only the test
# programs named in TSAN_TARGETS are built and run: the preloader's, the sound layer's (whose thread
# feeds the streams), the two loaders', the update client's (whose downloader runs on a thread of
# its own) and the battle loops' (the whole game with all its threads, through battles, the game
# over and the title); extra arguments go to ctest instead of the default selection of those
# programs.
# Usage: scripts/tsan.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build-tsan}
flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread >/dev/null
targets=${TSAN_TARGETS:-preload_tests sound_layer_tests objects_loader_tests engine_loader_tests update_tests battleloop_tests}
# datagen writes the demo data set that the game's tests play.
cmake --build "$build" -j "$(nproc)" --target $targets datagen
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt}
# The game's tests draw offscreen and sound on OpenAL's null device. Mesa is not built with the
# sanitizer either: its rasteriser threads hand their work over through locks the sanitizer cannot
# see, so the drawing stays on the calling thread.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} MESA_SHADER_CACHE_DISABLE=${MESA_SHADER_CACHE_DISABLE:-true}
export LP_NUM_THREADS=0
# The sanitizer's shadow memory does not fit beside a fully randomised address space.
run=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -gt 28 ] && command -v setarch >/dev/null; then
  run=(setarch "$(uname -m)" -R)
fi
cd "$build"
[ $# -eq 0 ] && set -- -R "^(${targets// /|})\$"
"${run[@]}" ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
