#!/bin/sh
# The updater with an empty registry store: it says the game is not installed, copies nothing and
# exits 1.
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
output=$(XDG_CONFIG_HOME="$store" SDL_VIDEODRIVER=offscreen "$1" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
echo "$output" | grep -q "설치되어 있지 않습니다" || { echo "no not-installed notice"; exit 1; }
