#!/bin/bash
# Exec -> first presented frame of the game in a window, under Xvfb: RUNS runs (default 7),
# each printed, then the min and the median in milliseconds.
#   bench/window/first_frame.sh [GAME] [RUNS] [-- GAME OPTIONS...]
# GAME defaults to build/cone-kitchen; its assets are found beside it. Needs Xvfb and a C
# compiler. Pin it to a core with taskset for steady figures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-build/cone-kitchen}
runs=${2:-7}
shift $(( $# > 2 ? 2 : $# ))
[ "${1:-}" = "--" ] && shift
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/first_present.so" "$here/first_present.c" -ldl
display=":$(( 90 + RANDOM % 800 ))"
Xvfb "$display" -screen 0 2400x1300x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
times=()
for run in $(seq "$runs"); do
  rm -f "$work/t"
  start=$(date +%s%N)
  DISPLAY=$display SDL_AUDIODRIVER=dummy CONE_FIRST_FRAME_FILE="$work/t" LD_PRELOAD="$work/first_present.so" \
    "$game" --mute "$@" >/dev/null 2>&1 || true
  [ -s "$work/t" ] || { echo "run $run: no frame was presented" >&2; exit 1; }
  ms=$(( ($(cat "$work/t") - start) / 1000000 ))
  echo "run $run: $ms ms"
  times+=("$ms")
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "min ${sorted[0]} ms, median ${sorted[$(( runs / 2 ))]} ms"
