# The girl is happy: a bright rising arpeggio that rings out with a sparkle.
PEAK=-4
parts=()
i=0
for n in C6 E6 G6 C7; do
    len=$(calc "1.0 - $i * 0.08")
    syn p.wav "$len" pluck "$(hz "$n")" lowpass 6000 fade h 0.002 fade l 0 "$len" "$len"
    syn s.wav "$len" sine "$(hz "$n")" fade h 0.004 fade l 0 "$len" "$(calc "$len * 0.6")" vol 0.3
    mix note.wav p.wav s.wav
    at note.wav "n$i.wav" "$(calc "$i * 0.08")"
    parts+=("n$i.wav")
    i=$((i + 1))
done
syn sp.wav 0.5 sine 4186 tremolo 18 80 fade h 0.01 fade l 0 0.5 0.45 vol 0.06
at sp.wav sparkle.wav 0.3
mix m.wav "${parts[@]}" sparkle.wav
fx m.wav out.wav pad 0.003 0 reverb 20 50 40 trim 0 1.2 fade h 0 1.2 0.3
