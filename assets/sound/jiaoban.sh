# Whisking batter: four swishes a second with a faint clink of the whisk on the bowl.
# Loop of about 1 s (whole MP3 frames): four whole strokes, each starting and ending in silence.
PEAK=-5
EDGE=0.003
LOOP_FRAMES=39
L=$(frames $LOOP_FRAMES)
syn s1.wav 0.22 pinknoise sinc 700-5000 synth sine amod "$(calc "1 / 0.22")" 0 75
syn s2.wav 0.22 pinknoise sinc 400-3500 synth sine amod "$(calc "1 / 0.22")" 0 75
syn wet.wav 0.22 brownnoise lowpass 700 synth sine amod "$(calc "1 / 0.22")" 0 75 vol 0.6
mix stroke1.wav s1.wav wet.wav
mix stroke2.wav s2.wav wet.wav
syn c1.wav 0.05 sine 3100 fade h 0.001 fade l 0 0.05 0.045 vol 0.06
syn c2.wav 0.05 sine 4650 fade h 0.001 fade l 0 0.05 0.04 vol 0.04
mix clink.wav c1.wav c2.wav
at stroke1.wav a.wav 0.03
at stroke2.wav b.wav "$(calc "0.03 + $L / 4")" 0.85
at stroke1.wav c.wav "$(calc "0.03 + $L / 2")" 0.95
at stroke2.wav d.wav "$(calc "0.03 + $L * 3 / 4")" 0.8
at clink.wav k1.wav 0.13
at clink.wav k2.wav 0.63 0.7
mix m.wav a.wav b.wav c.wav d.wav k1.wav k2.wav
fit m.wav out.wav "$L"
