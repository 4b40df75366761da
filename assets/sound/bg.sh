# The background music: a gentle tune in C major at 120 beats a minute, 16 bars (32 s),
# plucked melody over a soft bass and off-beat chords. The last bar rings out into
# silence, so the track loops back to its first note without a seam. The cycle is 1225
# whole MP3 frames (32 s); the tune starts 40 ms into it, after the decoder's priming.
PEAK=-6
LOOP_FRAMES=1225
EDGE=0.015
BEAT=0.5

melody=(
    # A: C Am F G | C Am F G
    E5:0.5 G5:0.5 C6:1 B5:0.5 G5:0.5 E5:1
    A5:1 C6:0.5 A5:0.5 E5:2
    F5:0.5 A5:0.5 C6:1 A5:0.5 F5:0.5 A5:1
    G5:1 B5:0.5 D6:0.5 G5:2
    E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 G5:1
    A5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 A5:1
    F5:1 A5:1 G5:0.5 F5:0.5 E5:0.5 D5:0.5
    B4:1 D5:1 G5:2
    # B: F G Em Am | F G C C
    A5:1 C6:1 A5:0.5 G5:0.5 F5:1
    G5:1 B5:1 D6:1 B5:1
    G5:0.5 B5:0.5 E6:1 D6:0.5 B5:0.5 G5:1
    A5:1 C6:1 E5:2
    F5:0.5 G5:0.5 A5:1 C6:0.5 A5:0.5 F5:1
    G5:0.5 A5:0.5 B5:1 D6:0.5 B5:0.5 G5:1
    E5:1 G5:1 C6:1 B5:0.5 D6:0.5
    C6:2 R:2
)
chords=(C Am F G C Am F G F G Em Am F G C C)
declare -A root=([C]=C3 [Am]=A2 [F]=F2 [G]=G2 [Em]=E2)
declare -A fifth=([C]=G2 [Am]=E3 [F]=C3 [G]=D3 [Em]=B2)
declare -A triad=([C]="C4 E4 G4" [Am]="C4 E4 A4" [F]="C4 F4 A4" [G]="B3 D4 G4" [Em]="B3 E4 G4")

# Each instrument writes one note file once and reuses it; notes end with a short fade
# so that joining them never clicks.
lead() {  # NOTE BEATS -> file name
    local f="lead_$1_$2.wav" len
    len=$(calc "$2 * $BEAT")
    if [ ! -f "$f" ]; then
        if [ "$1" = R ]; then rest "$f" "$len"; else
            syn lp.wav "$len" pluck "$(hz "$1")" lowpass 3500 fade h 0.004 0 0.03
            syn ls.wav "$len" sine "$(hz "$1")" fade h 0.01 fade l 0 "$len" "$len" vol 0.25
            mix "$f" lp.wav ls.wav
        fi
    fi
    echo "$f"
}
bass() {  # NOTE BEATS
    local f="bass_$1_$2.wav" len
    len=$(calc "$2 * $BEAT")
    if [ ! -f "$f" ]; then
        if [ "$1" = R ]; then rest "$f" "$len"; else
            syn bt.wav "$len" triangle "$(hz "$1")" lowpass 700 fade h 0.01 0 0.04
            fx bt.wav "$f" fade l 0 "$len" "$(calc "$len * 1.6")" vol 0.8
        fi
    fi
    echo "$f"
}
pah() {  # CHORD -> a soft half-beat chord
    local f="pah_$1.wav" len parts=() n
    len=$(calc "0.5 * $BEAT")
    if [ ! -f "$f" ]; then
        for n in ${triad[$1]}; do
            syn "pn_$n.wav" "$len" sine "$(hz "$n")" fade h 0.008 fade l 0 "$len" "$len"
            parts+=("pn_$n.wav")
        done
        mix ch.wav "${parts[@]}"
        fx ch.wav "$f" vol 0.16
    fi
    echo "$f"
}

lead_files=()
for item in "${melody[@]}"; do lead_files+=("$(lead "${item%%:*}" "${item##*:}")"); done
join lead.wav "${lead_files[@]}"

bass_files=() pah_files=()
half=$(rest half_rest.wav "$(calc "0.5 * $BEAT")"; echo half_rest.wav)
last=$(( ${#chords[@]} - 1 ))
for i in "${!chords[@]}"; do
    c=${chords[$i]}
    if [ "$i" -eq "$last" ]; then
        bass_files+=("$(bass "${root[$c]}" 2)" "$(bass R 2)")
        pah_files+=("$half" "$(pah "$c")" "$(bass R 3)")
    else
        bass_files+=("$(bass "${root[$c]}" 2)" "$(bass "${fifth[$c]}" 2)")
        for _ in 1 2 3 4; do pah_files+=("$half" "$(pah "$c")"); done
    fi
done
join bass_line.wav "${bass_files[@]}"
join chord_line.wav "${pah_files[@]}"

mix band.wav lead.wav bass_line.wav chord_line.wav
fx band.wav mixed.wav reverb 30 50 60
fx mixed.wav late.wav pad 0.04 0
fit late.wav out.wav "$(frames $LOOP_FRAMES)"
