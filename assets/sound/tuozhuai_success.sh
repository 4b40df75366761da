# A tool dropped in its place: two rising marimba notes.
PEAK=-5
note() {  # OUT FREQ LENGTH
    syn n1.wav "$3" sine "$2" fade h 0.003 fade l 0 "$3" "$3"
    syn n2.wav "$3" sine "$(calc "$2 * 4")" fade h 0.002 fade l 0 "$3" "$(calc "$3 * 0.25")" vol 0.2
    syn n3.wav "$3" sine "$(calc "$2 * 2")" fade h 0.003 fade l 0 "$3" "$(calc "$3 * 0.5")" vol 0.2
    mix "$1" n1.wav n2.wav n3.wav
}
note low.wav "$(hz A5)" 0.25
note high.wav "$(hz E6)" 0.3
at high.wav high_late.wav 0.09
mix m.wav low.wav high_late.wav
fx m.wav out.wav pad 0.003 0.03
