#!/usr/bin/env bash
# A windowed run under the sanitizers ends without a leak report: Mesa's DRI driver, which
# SDL's window loads and unloads, used to leave "240 bytes leaked in 3 allocations" (some
# 7 KB on a desktop GPU) that no suppression could name. Needs Xvfb; without it, says so
# and passes.   windowed_exit.sh GAME ASSETS
set -u
game=$1 assets=$2
if ! command -v Xvfb >/dev/null; then
    echo "windowed exit: skipped, Xvfb is not installed"
    exit 0
fi
work=$(mktemp -d)
for display in $(seq 90 130); do
    [[ -e /tmp/.X$display-lock ]] && continue
    Xvfb ":$display" -screen 0 1280x800x24 >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    sleep 1
    kill -0 "$xvfb" 2>/dev/null && break
    xvfb=""
done
trap '[[ -n ${xvfb:-} ]] && kill "$xvfb"; rm -rf "$work"' EXIT
[[ -n ${xvfb:-} ]] || { echo "windowed exit: no display could be started"; exit 1; }
DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --assets "$assets" --mute >"$work/out" 2>"$work/err" &
pid=$!
sleep 4
kill -TERM "$pid"
wait "$pid"
status=$?
if grep -q "LeakSanitizer" "$work/err" || [[ $status -ne 0 ]]; then
    cat "$work/err"
    echo "windowed exit: status $status, or a leak report"
    exit 1
fi
echo "windowed exit: no leak reported"
