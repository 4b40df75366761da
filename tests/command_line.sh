#!/usr/bin/env bash
# The executable's contract: bad options exit 2 with one line and the usage; a scenario
# exits 0 when it holds and 1 when it fails, naming the failing line.
set -u
game="$CONE_BUILD_DIR/cone-kitchen"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_status() {  # expected status, description, command...
    local want=$1 what=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [[ $got -eq $want ]] || fail "$what: status $got, wanted $want"
}

expect_status 2 "unknown option" "$game" --bogus
head -n 1 "$work/err" | grep -q "^cone-kitchen: " || fail "unknown option: the first line does not say what is wrong"
grep -q "^Usage:" "$work/err" || fail "unknown option: no usage"
expect_status 2 "bad window size" "$game" --window 12x
expect_status 2 "headless without a script" "$game" --headless
expect_status 2 "the parents' gate monkey without a monkey" "$game" --headless --script x.scn --monkey-at-gate
expect_status 0 "help" "$game" --help
grep -q -- "--app-list-url" "$work/out" || fail "help does not list --app-list-url"
expect_status 0 "version" "$game" --version
grep -q "^cone-kitchen [0-9]" "$work/out" || fail "version line"

cat >"$work/pass.scn" <<'SCN'
# a comment
expect scene 1
wait 0.5
expect scene 2
SCN
expect_status 0 "passing scenario" "$game" --headless --assets "$CONE_ASSETS" --script "$work/pass.scn"
grep -q "^2: expect scene 1" "$work/out" || fail "passing scenario: commands are not printed with their line numbers"

cat >"$work/fail.scn" <<'SCN'
expect scene 1

expect opacity nothing-has-this-name 255
wait 1
SCN
expect_status 1 "failing scenario" "$game" --headless --assets "$CONE_ASSETS" --script "$work/fail.scn"
grep -q "^3: FAILED: expect opacity nothing-has-this-name 255" "$work/out" || fail "failing scenario: no line number"
grep -q "seen: no node matches nothing-has-this-name" "$work/out" || fail "failing scenario: what was seen is missing"
grep -q "^4:" "$work/out" && fail "failing scenario: ran on after the failure"

printf 'jump 3\n' >"$work/unknown.scn"
expect_status 1 "unknown command" "$game" --headless --assets "$CONE_ASSETS" --script "$work/unknown.scn"
expect_status 1 "missing scenario file" "$game" --headless --assets "$CONE_ASSETS" --script "$work/none.scn"
expect_status 1 "missing asset folder" "$game" --headless --assets "$work/no-assets" --script "$work/pass.scn"
expect_status 1 "the unbuilt source assets" "$game" --headless --assets "$CONE_SOURCE_DIR/assets" --script "$work/pass.scn"
grep -q "not the game's asset tree" "$work/err" || fail "the unbuilt source assets: the error does not say so"
[[ $(wc -l <"$work/err") -eq 1 ]] || fail "the unbuilt source assets: more than one line"
mkdir "$work/empty-assets"
expect_status 1 "an empty asset folder" "$game" --headless --assets "$work/empty-assets" --script "$work/pass.scn"

expect_status 1 "a folder as the scenario" "$game" --headless --assets "$CONE_ASSETS" --script "$work"
grep -q "is a folder" "$work/err" || fail "a folder as the scenario: the error does not say so"
# An endless file is read a line at a time and stops at the line limit, at once.
expect_status 1 "an endless scenario" timeout 20 "$game" --headless --assets "$CONE_ASSETS" --script /dev/zero
grep -q "^1: FAILED: the line is longer than 4096 bytes" "$work/out" || fail "an endless scenario: the limit is not named"
: >"$work/empty.scn"
expect_status 1 "an empty scenario" "$game" --headless --assets "$CONE_ASSETS" --script "$work/empty.scn"
printf 'wait 0.1\nwait 1e300\n' >"$work/range.scn"
expect_status 1 "a number out of range" "$game" --headless --assets "$CONE_ASSETS" --script "$work/range.scn"
grep -q "^2: FAILED: wait 1e300" "$work/out" || fail "a number out of range: no line number"
expect_status 2 "--host without --headless" "$game" --host desktop
expect_status 2 "an unknown host" "$game" --headless --host phone --script "$work/pass.scn"

# The desktop host in a headless run: the game runs, and expect host says why it cannot count.
printf 'wait 0.2\nexpect host showBanner 0\n' >"$work/desktop.scn"
HOME="$work/home" expect_status 1 "expect host with the desktop host" \
    "$game" --headless --host desktop --assets "$CONE_ASSETS" --script "$work/desktop.scn"
grep -q "needs the recording host" "$work/out" || fail "expect host with the desktop host: no clear message"

# Ctrl-C and SIGTERM end a long headless run at once. (Python starts it: a script's
# background jobs ignore SIGINT, as a shell without job control makes them.)
printf 'wait 3600\n' >"$work/long.scn"
for sig in SIGINT SIGTERM; do
    python3 - "$sig" "$game" "$CONE_ASSETS" "$work/long.scn" <<'PY' || fail "$sig did not end a headless run"
import signal, subprocess, sys, time
sig, game, assets, script = sys.argv[1:]
run = subprocess.Popen([game, "--headless", "--assets", assets, "--script", script],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
time.sleep(1)
run.send_signal(getattr(signal, sig))
try:
    run.wait(timeout=5)
except subprocess.TimeoutExpired:
    run.kill()
    sys.exit(1)
PY
done

# --check-assets reads every file: a file damaged at its own size passes the start's check of
# the sizes and is named by the check of the contents.
expect_status 0 "checking the built assets" "$game" --check-assets --assets "$CONE_ASSETS"
grep -q "are whole" "$work/out" || fail "checking the built assets: it does not say they are whole"
cp -r "$CONE_ASSETS" "$work/damaged-assets"
printf 'X' | dd of="$work/damaged-assets/select.csb" bs=1 seek=10 conv=notrunc status=none
expect_status 0 "a damaged file at its size, at start" "$game" --headless --assets "$work/damaged-assets" --script "$work/pass.scn"
expect_status 1 "a damaged file at its size, checked" "$game" --check-assets --assets "$work/damaged-assets"
[[ $(cat "$work/err") == *"select.csb is not the file that was built"* && $(wc -l <"$work/err") -eq 1 ]] ||
    fail "a damaged file at its size, checked: not one line naming select.csb: $(cat "$work/err")"

# A monkey run ended by SIGTERM is no failure: it says so, and its events so far are kept
# under another name than a failed run's replay.
mkdir "$work/monkey" && cd "$work/monkey"
"$game" --headless --assets "$CONE_ASSETS" --seed 5 --monkey 1000000 >"$work/out" 2>"$work/err" &
monkey=$!
sleep 2
kill -TERM "$monkey"
wait "$monkey"
status=$?
cd - >/dev/null
[[ $status -eq 143 ]] || fail "an interrupted monkey: status $status, wanted 143"
grep -q "interrupted by SIGTERM" "$work/err" || fail "an interrupted monkey does not say so: $(cat "$work/err")"
[[ ! -e $work/monkey/monkey-replay-5.scn ]] || fail "an interrupted monkey left a failed run's replay"
[[ -s $work/monkey/monkey-interrupted-5.scn ]] || fail "an interrupted monkey kept no events"

# The man page names every option of --help.
"$game" --help >"$work/help"
for option in $(grep -o -- '--[a-z-]*' "$work/help" | sort -u); do
    grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$CONE_SOURCE_DIR/packaging/cone-kitchen.6" ||
        fail "the man page does not name $option"
done

# The built man page lists the screens --start-scene takes, as --help does from the screen table.
screens=$(grep -A1 -- '--start-scene N' "$work/help" | tail -n 1 | sed 's/^ *//')
[[ -n $screens ]] || fail "help lists no screens for --start-scene"
grep -qF -- "$screens." "$CONE_BUILD_DIR/packaging/cone-kitchen.6" ||
    fail "the built man page does not list the screens: $screens"

if [[ $failures -eq 0 ]]; then echo "command line: all checks passed"; fi
exit $((failures > 0))
