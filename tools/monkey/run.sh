#!/usr/bin/env bash
# A long monkey run, not for CI: EVENTS events in total, spread over seeds, the three
# window shapes and every starting screen, several runs at a time.
#   tools/monkey/run.sh EVENTS [PER_RUN] [JOBS]
# BUILD picks the build folder (build by default; build-asan for the sanitizers); seeds
# are SEED_BASE (1000) plus the run number.
# Each failing run leaves its replay scenario in OUT (build/monkey-long by default).
set -uo pipefail
cd "$(dirname "$0")/../.."

total=${1:?usage: tools/monkey/run.sh EVENTS [PER_RUN] [JOBS]}
per_run=${2:-5000}
jobs=${3:-6}
build=${BUILD:-build}
out=${OUT:-$build/monkey-long}
game=$PWD/$build/cone-kitchen
assets=$PWD/$build/assets
[ -x "$game" ] || { echo "run.sh: no $game; build first" >&2; exit 2; }
mkdir -p "$out"

shapes=(1024x680 2160x1080 2048x1536)
# 0: the normal start through the logo and title; then every other screen a run can start
# on, as --help lists them from the screen table.
mapfile -t screens < <("$game" --help | grep -A1 -- '--start-scene N' | tail -n 1 | grep -o '[0-9]\+ [a-z]\+' |
    awk '$2 != "logo" && $2 != "title" {print $1}')
[ ${#screens[@]} -gt 0 ] || { echo "run.sh: $game --help lists no start screens" >&2; exit 2; }
starts=(0 "${screens[@]}")
runs=$(( (total + per_run - 1) / per_run ))

one_run() {
    local i=$1
    local shape=${shapes[$((i % 3))]}
    local start=${starts[$(( (i / 3) % ${#starts[@]} ))]}
    local seed=$((${SEED_BASE:-1000} + i))
    local dir=$out/run-$i
    mkdir -p "$dir"
    local extra=()
    [ "$start" != 0 ] && extra=(--start-scene "$start")
    local t0=$SECONDS
    (cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        "$game" --headless --assets "$assets" --window "$shape" --seed "$seed" "${extra[@]}" \
        --monkey "$per_run" >log.txt 2>&1)
    local rc=$?
    if [ $rc = 0 ]; then
        echo "pass seed=$seed shape=$shape start=$start events=$per_run secs=$((SECONDS - t0))"
        rm -rf "$dir"
    else
        echo "FAIL seed=$seed shape=$shape start=$start rc=$rc dir=$dir: $(grep -m1 -E 'monkey:|ERROR|runtime error|failed' "$dir/log.txt")"
    fi
}
export -f one_run
export out game assets per_run SEED_BASE
export shapes_s="${shapes[*]}" starts_s="${starts[*]}"

t_start=$SECONDS
seq 0 $((runs - 1)) | xargs -P "$jobs" -I{} bash -c '
    shapes=($shapes_s); starts=($starts_s); one_run {}' | tee "$out/summary.txt"
passed=$(grep -c '^pass' "$out/summary.txt")
failed=$(grep -c '^FAIL' "$out/summary.txt")
echo "monkey long run: $runs runs of $per_run events ($((passed * per_run)) events passed), $failed failed, $((SECONDS - t_start)) s"
[ "$failed" = 0 ]
