#!/bin/sh
# Runs the game as the player starts it (/job:2), with the registry store in a temporary folder.
# With a renderer driver in Drv/ the game starts and shuts down; without one it says that the
# driver was not found and exits. Either way it exits 0, and the settings record was written
# (with the defaults) before the driver was looked for.
# Usage: launcher_settings.sh <launcher>
set -u
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
out=$(XDG_CONFIG_HOME="$dir" SDL_VIDEODRIVER=offscreen "$1" /job:2 2>&1)
rc=$?
printf '%s\n' "$out"
fail() {
    echo "FAILED: $1"
    exit 1
}
[ "$rc" -eq 0 ] || fail "exit code $rc"
record="$dir/KestaRunel/SOFTWARE/Plovane/KestaRunel/QXSetting"
[ -f "$record" ] || fail "no settings record at $record"
[ "$(wc -c <"$record")" -eq 52 ] || fail "the settings record is not 52 bytes"
[ "$(od -An -tu1 -j1 -N1 "$record" | tr -d ' ')" = 0 ] || fail "the driver byte is not 0 (Direct3D)"
if [ -e "$(dirname "$1")/Drv/libOrvD3DDrv.so" ]; then
    printf '%s\n' "$out" | grep -q "Renderer driver not found" && fail "the driver is there but was not found"
    echo "outcome: started and shut down with the Direct3D driver"
else
    printf '%s\n' "$out" | grep -q "Renderer driver not found: .*/Drv/libOrvD3DDrv.so" ||
        fail "expected the text: Renderer driver not found"
    echo "outcome: renderer driver not found"
fi
exit 0
