# The girl is cross and sad when time runs out: a cartoon "wah-wah", two falling sobs.
PEAK=-5
sob() {  # OUT FROM TO LENGTH
    syn w.wav "$4" sawtooth "$2:$3" lowpass 1500 equalizer 800 1q +5 equalizer 1200 1q +3 tremolo 7 35
    fx w.wav "$1" fade h 0.06 0 "$(calc "$4 * 0.4")"
}
sob first.wav 480 380 0.55
sob second.wav 420 290 0.75
at second.wav second_at.wav 0.55 0.9
mix m.wav first.wav second_at.wav
fx m.wav out.wav pad 0.004 0 reverb 15 50 30 trim 0 1.35 fade h 0 1.35 0.2
