#!/bin/sh
# Runs the launcher copied into an empty folder, optionally beside a stand-in for the game
# library, and expects it to fail with a message naming the cause.
# Usage: launcher_alone.sh <launcher> <library to place as libQXAlpha.so, or "none"> <expected text>
set -u
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cp "$1" "$dir/KestaRunel" || exit 1
if [ "$2" != none ]; then
    cp "$2" "$dir/libQXAlpha.so" || exit 1
fi
out=$("$dir/KestaRunel" /job:2 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -eq 0 ]; then
    echo "expected a non-zero exit"
    exit 1
fi
if ! printf '%s\n' "$out" | grep -qF -- "$3"; then
    echo "expected the message: $3"
    exit 1
fi
exit 0
