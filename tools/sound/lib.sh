# Helpers for sound recipes. A recipe runs in an empty scratch folder, builds its
# pieces as mono 44.1 kHz float WAV files and leaves the finished sound in out.wav.
# Noise is generated in sox's repeatable mode, so a recipe gives the same file every build.

F=(-r 44100 -c 1 -b 32 -e floating-point)
SOX=(sox -R -V1)

# syn OUT LENGTH TYPE [FREQ...] [effects...]  — one synth generator plus effects.
syn() { local out=$1; shift; "${SOX[@]}" -n "${F[@]}" "$out" synth "$@"; }

# fx IN OUT effects...
fx() { local in=$1 out=$2; shift 2; "${SOX[@]}" "$in" "${F[@]}" "$out" "$@"; }

# mix OUT IN...  — sums the inputs at their own levels (sox would otherwise divide by n).
mix() {
    local out=$1; shift
    if [ $# -eq 1 ]; then cp "$1" "$out"; return; fi
    local args=() f
    for f in "$@"; do args+=(-v 1 "$f"); done
    "${SOX[@]}" -m "${args[@]}" "${F[@]}" "$out"
}

# join OUT IN...  — one after the other.
join() { local out=$1; shift; "${SOX[@]}" "$@" "${F[@]}" "$out"; }

# rest OUT LENGTH  — silence.
rest() { "${SOX[@]}" -n "${F[@]}" "$1" trim 0 "$2"; }

# at IN OUT TIME [LEVEL]  — IN delayed to start at TIME seconds, scaled by LEVEL.
at() { fx "$1" "$2" pad "$3" 0 vol "${4:-1}"; }

# fit IN OUT LENGTH  — cut or pad with silence to exactly LENGTH seconds.
fit() { fx "$1" "$2" pad 0 "$3" trim 0 "$3"; }

# hz NOTE  — frequency of a note name such as A4, C#5 or Bb3.
hz() {
    awk -v n="$1" 'BEGIN {
        base["C"] = 0; base["D"] = 2; base["E"] = 4; base["F"] = 5; base["G"] = 7; base["A"] = 9; base["B"] = 11
        letter = substr(n, 1, 1); rest = substr(n, 2); semi = base[letter]
        if (substr(rest, 1, 1) == "#") { semi += 1; rest = substr(rest, 2) }
        else if (substr(rest, 1, 1) == "b") { semi -= 1; rest = substr(rest, 2) }
        midi = 12 * (rest + 1) + semi
        printf "%.3f", 440 * 2 ^ ((midi - 69) / 12)
    }'
}

# calc EXPR  — floating-point arithmetic for recipe numbers.
calc() { awk "BEGIN { printf \"%.5f\", $* }"; }

# scatter OUT LENGTH COUNT FIRST LAST MINLEVEL GRAIN...  — COUNT copies of the grain files,
# picked in turn, at pseudo-random times between FIRST and LAST seconds and random levels
# from MINLEVEL to 1, mixed and cut to LENGTH. Seed $RANDOM in the recipe to fix the pattern.
scatter() {
    local out=$1 len=$2 count=$3 first=$4 last=$5 minlevel=$6; shift 6
    local grains=("$@") parts=() i t level
    for ((i = 0; i < count; i++)); do
        t=$(calc "$first + ($last - $first) * $RANDOM / 32767")
        level=$(calc "$minlevel + (1 - $minlevel) * $RANDOM / 32767")
        at "${grains[i % ${#grains[@]}]}" "grain_$i.wav" "$t" "$level"
        parts+=("grain_$i.wav")
    done
    mix scattered.wav "${parts[@]}"
    fit scattered.wav "$out" "$len"
    rm -f grain_*.wav scattered.wav
}

# frames N  — the length of N MP3 frames (1152 samples each) in seconds. A loop cut to
# whole frames decodes to exactly its own length, with no padding to pause on.
frames() { awk -v n="$1" 'BEGIN { printf "%.9f", n * 1152 / 44100 }'; }
