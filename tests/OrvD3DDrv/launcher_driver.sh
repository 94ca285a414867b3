#!/bin/sh
# Runs the game as the player starts it (/job:2) on SDL's offscreen video driver, with the registry
# store in a temporary folder: it must start up with the Direct3D driver in Drv/ (full screen at
# 640 x 480 x 16 by default), shut down and exit 0 without an error on the way.
# Usage: launcher_driver.sh <launcher>
set -u
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "FAILED: $1"
    exit 1
}
[ -e "$(dirname "$1")/Drv/libOrvD3DDrv.so" ] || fail "no driver at $(dirname "$1")/Drv/libOrvD3DDrv.so"
out=$(XDG_CONFIG_HOME="$dir" SDL_VIDEODRIVER=offscreen "$1" /job:2 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 0 ] || fail "exit code $rc"
# The game reports every failure of its start-up (driver, window, renderer object) as a text.
[ -z "$out" ] || fail "the game reported a problem"
echo "outcome: started and shut down with the Direct3D driver"
exit 0
