#!/bin/sh
# The game as the player starts it (/job:2, the real driver, SDL's offscreen display) with a
# settings file it cannot use: a window of 0 x 0, of 100000 x 100000, of a negative size, words out
# of their ranges, 52 bytes of /dev/urandom. Each starts (its window opened in the default mode)
# and exits 0, and the shut-down leaves a record of the defaults after the first four bytes.
# Usage: launcher_unusable_settings.sh <launcher>
set -u
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
record="$dir/KestaRunel/SOFTWARE/Plovane/KestaRunel/QXSetting"
mkdir -p "$(dirname "$record")" || exit 1
# The words after the screen, driver and reserved bytes: width, height, depth, speakers, mip-maps,
# dynamics, texture, character, music, voice, effect volume, positional sound.
defaults="640 480 16 0 1 1 0 0 30 70 100 1"
status=0
# A record of the first four bytes and twelve words, little-endian.
put() {
    bytes=$1
    shift
    {
        printf "$bytes"
        for word in "$@"; do
            printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((word & 255)) $((word >> 8 & 255)) \
                $((word >> 16 & 255)) $((word >> 24 & 255)))"
        done
    } >"$record"
}
check() {
    before=$(od -An -tx1 -v "$record" | tr -s ' \n' ' ')
    # A shorter record would be taken as the defaults for that alone.
    [ "$(wc -c <"$record")" -eq 52 ] || { echo "FAILED: $1: the test's record is not 52 bytes"; exit 1; }
    out=$(XDG_CONFIG_HOME="$dir" SDL_VIDEODRIVER=offscreen "$launcher" /job:2 2>&1)
    rc=$?
    words=$(od -An -td4 -v -j4 "$record" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    if [ "$rc" -ne 0 ] || [ "$(wc -c <"$record")" -ne 52 ] || [ "$words" != "$defaults" ]; then
        echo "FAILED: $1 (exit code $rc; the record was:$before)"
        printf '%s\n' "$out"
        echo "written: $words"
        status=1
    else
        echo "$1: started, and wrote $words"
    fi
}
launcher=$1
put '\001\000\000\000' 0 0 16 0 1 1 0 0 30 70 100 1
check "0 x 0"
put '\001\000\000\000' 100000 100000 32 0 1 1 0 0 30 70 100 1
check "100000 x 100000"
put '\000\000\000\000' -640 -480 16 0 1 1 0 0 30 70 100 1
check "negative"
put '\001\000\000\000' 1000 700 32 4 2 -1 3 2 101 -1 1000 7
check "a mode not offered, every option and volume out of range"
head -c 52 /dev/urandom >"$record"
check "52 bytes of /dev/urandom"
exit $status
