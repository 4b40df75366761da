#!/usr/bin/env bash
# The same scenario at the fixed step draws the same frame on every run; another seed
# moves the title's stars.
set -u
game="$CONE_BUILD_DIR/cone-kitchen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/play.scn" <<SCN
wait 3
screenshot $work/frame.png
tap start
wait 1.6
drag tool/*/shui to root/shui 0.3
down tool/*/tang
move 500 400 0.2
screenshot $work/select.png
SCN
run() {  # name, extra options...
    local name=$1
    shift
    "$game" --headless --assets "$CONE_ASSETS" --script "$work/play.scn" "$@" >/dev/null || { echo "FAIL: run $name"; exit 1; }
    mv "$work/frame.png" "$work/$name-title.png"
    mv "$work/select.png" "$work/$name-select.png"
}
run first
run second
run seeded --seed 7
cmp -s "$work/first-title.png" "$work/second-title.png" || { echo "FAIL: the title differs between two runs"; exit 1; }
cmp -s "$work/first-select.png" "$work/second-select.png" || { echo "FAIL: the selection step differs between two runs"; exit 1; }
cmp -s "$work/first-title.png" "$work/seeded-title.png" && { echo "FAIL: another seed drew the same stars"; exit 1; }
echo "determinism: the same frames on every run"
