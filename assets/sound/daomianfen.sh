# Flour poured into the bowl: a soft, dusty "fwoosh" with a little flutter. Loop-safe:
# one whole swell over about 1.3 s (whole MP3 frames), silent at both ends.
PEAK=-5
EDGE=0.003
LOOP_FRAMES=50
L=$(frames $LOOP_FRAMES)
syn dust.wav "$L" pinknoise sinc 250-2600 tremolo 11 30 tremolo 17 20
syn thud.wav "$L" brownnoise lowpass 500 vol 0.5
mix bed.wav dust.wav thud.wav
fx bed.wav out.wav synth sine amod "$(calc "1 / $L")" 0 75
