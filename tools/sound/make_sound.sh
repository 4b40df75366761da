#!/usr/bin/env bash
# make_sound.sh RECIPE OUT.mp3
# Runs one sound recipe (assets/sound/NAME.sh) in a scratch folder, brings its peak to
# the recipe's PEAK (dBFS, default -4), adds short edge fades so nothing clicks, and
# encodes the result as MP3.
#
# The encoder writes no gapless header: a decoder puts 1105 samples of priming silence
# before the sound (576 of the encoder, 529 of the decoder) and sox's encoder holds back
# the last frames. So the sound goes in padded with silence and the MP3 is cut to the
# frames that hold it. A loop (LOOP_FRAMES set by the recipe, its out.wav exactly that
# many 1152-sample frames long) goes in without its first 1105 samples, which the
# priming then stands in for: it decodes to exactly its own length and sample positions.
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
LOOP_FRAMES=""
# shellcheck disable=SC1090
source "$recipe"

fail() { echo "$recipe: $*" >&2; exit 1; }
[ -f out.wav ] || fail "made no out.wav"
fx out.wav final.wav gain -n "$PEAK" fade h "$EDGE" 0 "$EDGE"

readonly PRIMING=1105 FRAME=1152
samples=$(soxi -s final.wav)
if [ -n "$LOOP_FRAMES" ]; then
    [ "$samples" -eq $((LOOP_FRAMES * FRAME)) ] ||
        fail "a loop of $LOOP_FRAMES frames must be $((LOOP_FRAMES * FRAME)) samples, not $samples"
    lead=$("${SOX[@]}" final.wav -n trim 0 "${PRIMING}s" stat 2>&1 |
           awk '/^Maximum amplitude/ { hi = $3 } /^Minimum amplitude/ { lo = -$3 } END { print (hi > lo ? hi : lo) }')
    awk -v a="$lead" 'BEGIN { exit !(a > 0.02) }' && fail "a loop must be near silent in its first $PRIMING samples (peak $lead)"
    fx final.wav enc_in.wav trim "${PRIMING}s" pad 0 0.2
    keep=$LOOP_FRAMES
else
    fx final.wav enc_in.wav pad 0 0.2
    keep=$(( (samples + PRIMING + FRAME - 1) / FRAME ))
fi
"${SOX[@]}" enc_in.wav -C "$BITRATE" enc.mp3

# Byte length of the first $keep frames (MPEG-1 layer III, as the encoder writes them).
bytes=$(od -An -tu1 -v enc.mp3 | awk -v keep="$keep" '
    { for (i = 1; i <= NF; i++) b[n++] = $i }
    END {
        split("0 32 40 48 56 64 80 96 112 128 160 192 224 256 320", rate, " ")
        split("44100 48000 32000", freq, " ")
        pos = 0
        for (f = 0; f < keep; f++) {
            if (pos + 3 >= n || b[pos] != 255 || b[pos + 1] < 224) { print -1; exit }
            kbps = rate[int(b[pos + 2] / 16) + 1]; hz = freq[int(b[pos + 2] / 4) % 4 + 1]
            pos += int(144000 * kbps / hz) + int(b[pos + 2] / 2) % 2
        }
        print pos
    }')
[ "$bytes" -gt 0 ] || fail "the encoder made fewer than $keep frames"
mkdir -p "$(dirname "$out")"
head -c "$bytes" enc.mp3 > cut.mp3
mv cut.mp3 "$out"
