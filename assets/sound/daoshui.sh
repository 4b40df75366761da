# Water poured in a stream, gurgling four times a second, with small bubbles.
# Loop of about 1.5 s (whole MP3 frames): whole cycles of every pulse, silent at both ends, so it repeats seamlessly.
PEAK=-5
EDGE=0.003
LOOP_FRAMES=57
L=$(frames $LOOP_FRAMES)
RANDOM=31
syn stream.wav "$L" pinknoise sinc 500-4000 synth sine amod "$(calc "6 / $L")" 0 75
syn bed.wav "$L" brownnoise sinc 200-1500 vol 0.6
fx bed.wav bed_swell.wav synth sine amod "$(calc "1 / $L")" 0 75
syn b1.wav 0.035 sine 500:1400 fade h 0.003 fade l 0 0.035 0.03
syn b2.wav 0.03 sine 700:1800 fade h 0.003 fade l 0 0.03 0.025
syn b3.wav 0.04 sine 400:1100 fade h 0.003 fade l 0 0.04 0.035
scatter bubbles.wav "$L" 14 0.1 1.35 0.3 b1.wav b2.wav b3.wav
fx bubbles.wav bubbles_soft.wav vol 0.35
mix m.wav stream.wav bed_swell.wav bubbles_soft.wav
fit m.wav fitted.wav "$L"
# The seam sits in a trough of the pulse; keep it quiet through the decoder's priming.
fx fitted.wav out.wav fade h 0.05 0 0.05
