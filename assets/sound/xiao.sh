# A child's giggle: "hee-hee-hee-hee-hee", quick breathy syllables falling in pitch.
PEAK=-5
syllable() {  # OUT PITCH
    syn tone.wav 0.075 triangle "$2:$(calc "$2 * 0.92")" sinc 200-4000 equalizer 2300 1q +8 equalizer 350 1q +4
    syn breath.wav 0.075 pinknoise sinc 1500-6000 fade h 0.004 fade l 0 0.075 0.04 vol 0.25
    mix s.wav tone.wav breath.wav
    fx s.wav "$1" fade h 0.012 0 0.04
}
parts=()
pitch=760
for i in 0 1 2 3 4; do
    syllable "syl$i.wav" "$pitch"
    at "syl$i.wav" "syl_at$i.wav" "$(calc "$i * 0.13")" "$(calc "1 - $i * 0.08")"
    parts+=("syl_at$i.wav")
    pitch=$(calc "$pitch * 0.95")
done
mix m.wav "${parts[@]}"
fx m.wav out.wav pad 0.004 0.06
