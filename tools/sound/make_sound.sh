#!/usr/bin/env bash
# make_sound.sh RECIPE OUT.mp3
# Runs one sound recipe (assets/sound/NAME.sh) in a scratch folder, brings its peak to
# the recipe's PEAK (dBFS, default -4), adds short edge fades so nothing clicks, and
# encodes the result as MP3.
set -euo pipefail

recipe=$(realpath "$1")
out=$(realpath -m "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# shellcheck source=lib.sh
source "$here/lib.sh"
PEAK=-4
EDGE=0.006
BITRATE=128
# shellcheck disable=SC1090
source "$recipe"

[ -f out.wav ] || { echo "$recipe: made no out.wav" >&2; exit 1; }
fx out.wav final.wav gain -n "$PEAK" fade h "$EDGE" 0 "$EDGE"
mkdir -p "$(dirname "$out")"
"${SOX[@]}" final.wav -C "$BITRATE" "$work/enc.mp3"
mv "$work/enc.mp3" "$out"
