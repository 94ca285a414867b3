#!/bin/sh
# Runs the launcher with the given arguments and expects the game to end with a message naming the
# cause and a status other than 0, on its own (not ended by a signal or a sanitiser's report).
# Usage: launcher_fails.sh <launcher> <expected text> <launcher arguments...>
set -u
launcher=$1
expected=$2
shift 2
out=$("$launcher" "$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -eq 0 ]; then
    echo "expected a non-zero exit"
    exit 1
fi
if [ "$rc" -ge 128 ] || printf '%s\n' "$out" | grep -q "Sanitizer"; then
    echo "the game did not end on its own (status $rc)"
    exit 1
fi
if ! printf '%s\n' "$out" | grep -qF -- "$expected"; then
    echo "expected the message: $expected"
    exit 1
fi
exit 0
