# A bright two-bell chime ("ling-ling"): bell partials with long, soft decays.
PEAK=-4
bell() {  # OUT FREQ LENGTH
    syn b1.wav "$3" sine "$2" fade h 0.002 fade l 0 "$3" "$3"
    syn b2.wav "$3" sine "$(calc "$2 * 2.76")" fade h 0.002 fade l 0 "$3" "$(calc "$3 * 0.5")" vol 0.25
    syn b3.wav "$3" sine "$(calc "$2 * 5.4")" fade h 0.001 fade l 0 "$3" "$(calc "$3 * 0.2")" vol 0.08
    syn b4.wav "$3" sine "$(calc "$2 * 0.5")" fade h 0.004 fade l 0 "$3" "$(calc "$3 * 0.7")" vol 0.15
    mix "$1" b1.wav b2.wav b3.wav b4.wav
}
bell one.wav "$(hz G6)" 1.0
bell two.wav "$(hz C7)" 1.0
at two.wav two_late.wav 0.13 0.8
mix m.wav one.wav two_late.wav
fx m.wav out.wav pad 0.003 0.2 reverb 25 50 40 trim 0 1.3 fade h 0 1.3 0.25
