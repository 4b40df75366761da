# Milk or batter poured: a thick, low stream with a slow "glug" twice a second.
# Loop of about 1.5 s (whole MP3 frames): whole cycles of the glug, silent at both ends.
PEAK=-5
EDGE=0.003
LOOP_FRAMES=57
L=$(frames $LOOP_FRAMES)
syn stream.wav "$L" brownnoise sinc 150-1600 synth sine amod "$(calc "3 / $L")" 0 75
syn flow.wav "$L" pinknoise sinc 300-2500 vol 0.35
fx flow.wav flow_swell.wav synth sine amod "$(calc "1 / $L")" 0 75
syn glug.wav 0.09 sine 170:420 fade h 0.01 fade l 0 0.09 0.08 vol 0.6
at glug.wav glug1.wav "$(calc "$L / 6 - 0.04")"
at glug.wav glug2.wav "$(calc "$L / 2 - 0.04")" 0.8
at glug.wav glug3.wav "$(calc "$L * 5 / 6 - 0.04")" 0.9
mix m.wav stream.wav flow_swell.wav glug1.wav glug2.wav glug3.wav
fit m.wav fitted.wav "$L"
# The seam sits in a trough of the pulse; keep it quiet through the decoder's priming.
fx fitted.wav out.wav fade h 0.05 0 0.05
