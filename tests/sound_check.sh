#!/usr/bin/env bash
# Checks the generated sounds: every sound the game names exists, no sound peaks above
# -3 dBFS, and every sound starts and ends in near silence (no click at either edge).
# Prints one line per failure; exits non-zero when there is any.
# (sox decodes with the codec's priming silence in front, so a cut-off start shows up
# less here than a cut-off end; the SDL decode test in engine_tests sees what the game plays.)
set -uo pipefail

dir="${CONE_ASSETS:?CONE_ASSETS must name the built asset folder}/sound"
max_peak=0.708     # -3 dBFS
max_edge=0.1       # -20 dBFS in the first and last few milliseconds
edge=0.003

names=(chidongxi click_btn daodongxi daomianfen daoshui daoyan daoyeti doudou gaoxing
       hecai jiaoban jibingjilin jidanpo lingling qiaojidan qie shengqi shizhong shua
       bg tuozhuai_start tuozhuai_success xiangji xiao yaozhi)

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The largest absolute sample of a file after the given effects.
peak() {
    local file=$1; shift
    sox "$file" -n "$@" stat 2>&1 | awk '
        /^Maximum amplitude/ { hi = $3 } /^Minimum amplitude/ { lo = -$3 }
        END { if (hi == "") { print "?" } else { print (hi > lo ? hi : lo) } }'
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a == "?" || a + 0 > b + 0) }'; }

for n in "${names[@]}"; do
    [ -s "$dir/$n.mp3" ] || fail "$n.mp3: missing from $dir"
done

shopt -s nullglob
files=("$dir"/*.mp3)
[ ${#files[@]} -gt 0 ] || fail "no mp3 files in $dir"
for f in "${files[@]}"; do
    n=$(basename "$f")
    p=$(peak "$f")
    above "$p" "$max_peak" && fail "$n: peak $p above $max_peak (-3 dBFS)"
    h=$(peak "$f" trim 0 "$edge")
    above "$h" "$max_edge" && fail "$n: starts at $h, not near silence"
    t=$(peak "$f" reverse trim 0 "$edge")
    above "$t" "$max_edge" && fail "$n: ends at $t, not near silence"
done

[ "$failures" -eq 0 ] || { echo "$failures sound check(s) failed"; exit 1; }
echo "sound check: ${#files[@]} files ok"
