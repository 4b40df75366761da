#!/usr/bin/env bash
# Builds the fuzz harnesses (tests/fuzz/*_fuzz.cpp) with clang, libFuzzer, AddressSanitizer
# and UBSan into OUT, then runs each for SECONDS on the seeds tests/fuzz/corpus.txt names and
# its past findings. Crashes land in OUT/findings/<target>/.
#   tools/fuzz/run.sh OUT [SECONDS] [target...]
#   targets: image layout plist fnt json scenario applist (default: all)
# FUZZ_FORK=N runs N processes per target (default 1); FUZZ_BUILD_ONLY=1 only builds.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 OUT [SECONDS] [target...]" >&2
    exit 2
fi
OUT=$(mkdir -p "$1" && cd "$1" && pwd)
SECONDS_EACH=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
REPO=$(cd "$(dirname "$0")/../.." && pwd)
CXX=${CXX:-clang++-14}
TARGETS=("$@")
if [[ ${#TARGETS[@]} -eq 0 ]]; then
    for h in "$REPO"/tests/fuzz/*_fuzz.cpp; do
        h=$(basename "$h" _fuzz.cpp)
        TARGETS+=("$h")
    done
fi

FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$REPO" -DCONE_SOURCE_DIR="\"$REPO\"")
read -r -a PKG_CFLAGS <<<"$(pkg-config --cflags sdl2 SDL2_image SDL2_ttf SDL2_mixer libcurl)"
read -r -a PKG_LIBS <<<"$(pkg-config --libs sdl2 SDL2_image SDL2_ttf SDL2_mixer libcurl)"

# The game once (engine, game, hosts but the phone's, the executable's code but its main; none
# of the browser's), instrumented for coverage but without libFuzzer's main: the scenario
# harness plays it all.
mkdir -p "$OUT/obj"
export OUT REPO CXX
export FLAGS_STR="${FLAGS[*]} ${PKG_CFLAGS[*]} -DCONE_VERSION=\"fuzz\""
find "$REPO/engine" "$REPO/game" "$REPO/host" "$REPO/app" -name '*.cpp' -not -path '*/host/jni/*' -not -path '*/web/*' \
    -not -name HttpFetchTransport.cpp -not -name main.cpp -print0 |
    xargs -0 -P "${FUZZ_BUILD_JOBS:-8}" -I{} bash -c \
        'src={}; obj="$OUT/obj/$(echo "${src#"$REPO"/}" | tr "/" "_").o";
         if [[ ! -f $obj || $src -nt $obj ]]; then $CXX $FLAGS_STR -fsanitize=fuzzer-no-link -c "$src" -o "$obj"; fi'
# Only when an object changed, so runs of single targets side by side can share OUT.
if [[ ! -f $OUT/libgame_fuzz.a ]] || [[ -n $(find "$OUT/obj" -name '*.o' -newer "$OUT/libgame_fuzz.a") ]]; then
    rm -f "$OUT/libgame_fuzz.a.tmp"
    ar rcs "$OUT/libgame_fuzz.a.tmp" "$OUT"/obj/*.o
    mv "$OUT/libgame_fuzz.a.tmp" "$OUT/libgame_fuzz.a"
fi

for t in "${TARGETS[@]}"; do
    "$CXX" "${FLAGS[@]}" -fsanitize=fuzzer "${PKG_CFLAGS[@]}" "$REPO/tests/fuzz/${t}_fuzz.cpp" \
        "$OUT/libgame_fuzz.a" "${PKG_LIBS[@]}" -lpthread -o "$OUT/${t}_fuzz.tmp"
    mv "$OUT/${t}_fuzz.tmp" "$OUT/${t}_fuzz"
done
[[ ${FUZZ_BUILD_ONLY:-0} == 1 ]] && exit 0

seed() {  # seed TARGET FILE...
    local target=$1
    shift
    mkdir -p "$OUT/seeds/$target"
    for f in "$@"; do [[ -f $f ]] && cp "$f" "$OUT/seeds/$target/"; done
    return 0
}
shopt -s nullglob
# tests/fuzz/corpus.txt: "HARNESS PATTERN", the pattern under the repository or @assets/.
while read -r target pattern; do
    [[ -z $target || $target == \#* ]] && continue
    pattern=${pattern/#@assets\//build/assets/}
    # shellcheck disable=SC2086  # the pattern is meant to expand
    seed "$target" $REPO/$pattern
done <"$REPO/tests/fuzz/corpus.txt"
for t in "${TARGETS[@]}"; do seed "$t" "$REPO"/tests/fuzz/findings/"$t"/*; done

max_len() {
    case $1 in
        image) echo 65536 ;;
        layout) echo 16384 ;;
        applist) echo 65536 ;;
        *) echo 8192 ;;
    esac
}

export LSAN_OPTIONS="suppressions=$REPO/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for t in "${TARGETS[@]}"; do
    mkdir -p "$OUT/corpus/$t" "$OUT/findings/$t"
    dict=()
    [[ -f $REPO/tests/fuzz/$t.dict ]] && dict=(-dict="$REPO/tests/fuzz/$t.dict")
    echo "== $t for ${SECONDS_EACH}s"
    # Run from the findings folder so fork mode's logs land there too.
    (cd "$OUT/findings/$t" &&
        "$OUT/${t}_fuzz" "$OUT/corpus/$t" "$OUT/seeds/$t" "${dict[@]}" -max_len="$(max_len "$t")" \
            -rss_limit_mb=2048 -timeout=5 -max_total_time="$SECONDS_EACH" -fork="${FUZZ_FORK:-1}" \
            -ignore_crashes=1 -artifact_prefix="$OUT/findings/$t/" -print_final_stats=1) \
        >"$OUT/$t.log" 2>&1 || status=1
    tail -n 12 "$OUT/$t.log"
    found=("$OUT/findings/$t"/{crash,leak,timeout,oom,slow-unit}-*)
    echo "== $t: ${#found[@]} finding(s) in $OUT/findings/$t"
    [[ ${#found[@]} -gt 0 ]] && status=1
done
exit $status
