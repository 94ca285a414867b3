#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then runs them
# once more on the optimised build that players run (RelWithDebInfo, no sanitizers, in build-opt/),
# drawing as a player's machine draws: on Mesa's own rasteriser threads (LP_NUM_THREADS, when set,
# says how many). Extra arguments go to ctest in both runs (for example: ./test.sh -L math); without
# any, the threaded tests also run under ThreadSanitizer (scripts/tsan.sh) first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# The compiler cache, where there is one, keeps a rebuild of unchanged sources short; paths are
# taken relative to the clone so that any clone of the same sources finds the same entries.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
build=${BUILD_DIR:-build-asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKR_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# Mesa's shader cache in the home folder would make the drawing tests depend on earlier runs; its
# reader thread also trips the leak checker's thread suspension (a crash at exit).
export MESA_SHADER_CACHE_DISABLE=${MESA_SHADER_CACHE_DISABLE:-true}
# Mesa's software rasteriser otherwise starts a worker thread per core in every drawing test; the
# leak checker has to stop them all at exit and now and then crashes doing it. Drawing on the
# test's own thread is as fast for the small pictures the tests draw. The optimised build has no
# leak checker and draws on Mesa's threads, so the tests that run the game run both ways.
opt_threads=(env -u LP_NUM_THREADS)
if [ -n "${LP_NUM_THREADS+set}" ]; then
  opt_threads=(env "LP_NUM_THREADS=$LP_NUM_THREADS")
fi
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# LLVM (Mesa's shader compiler, loaded at run time) keeps a thread-local block of its own; the leak
# checker guesses such blocks' bounds from the memory in front of them, and where that memory is
# something else it reads a wild range and crashes at exit. It does not follow those blocks, then.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A full run also runs the threaded tests under ThreadSanitizer, first, so that the summaries of
# the whole suite are what the run ends with.
if [ $# -eq 0 ]; then
  scripts/tsan.sh
fi
# Each test program has a timeout of its own that fits its normal time (cmake/KRTesting.cmake).
status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@") || status=$?
# Faults that only the optimiser brings out (reads of uninitialised memory, ...) show here. Such a
# fault may show once in many runs: a program that crashes leaves a core, named with its program
# when the run fails (scripts/keep-cores.sh).
opt=${OPT_BUILD_DIR:-build-opt}
cmake -S . -B "$opt" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKR_SANITIZE=OFF >/dev/null
cmake --build "$opt" -j "$(nproc)"
echo "The optimised build, on Mesa's own threads:"
root=$PWD
(cd "$opt" && "${opt_threads[@]}" "$root/scripts/keep-cores.sh" . ctest --output-on-failure -j "$(nproc)" "$@") ||
  status=$?
exit $status
