#!/bin/sh
# The setup program without a display: it says so and exits 1.
# Usage: setup_without_display.sh <launcher>
set -u
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$dir" "$1" --setup 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 1 ] || { echo "FAILED: exit code $rc, expected 1"; exit 1; }
printf '%s\n' "$out" | grep -q "no display to show the dialog on" || { echo "FAILED: expected the text"; exit 1; }
exit 0
