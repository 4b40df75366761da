# Soda or sugar poured from a packet: a trickle of fine grains over a soft hiss.
# Loop-safe: quiet at both ends.
PEAK=-5
EDGE=0.003
LOOP_FRAMES=46
L=$(frames $LOOP_FRAMES)
RANDOM=23
syn g1.wav 0.004 whitenoise sinc 3000-8000 fade h 0.0005 fade l 0 0.004 0.0035
syn g2.wav 0.006 whitenoise sinc 2000-6000 fade h 0.0005 fade l 0 0.006 0.0055
syn g3.wav 0.005 whitenoise sinc 4000-9000 fade h 0.0005 fade l 0 0.005 0.0045
scatter grains.wav "$L" 90 0.06 1.1 0.2 g1.wav g2.wav g3.wav
syn hiss.wav "$L" pinknoise sinc 1500-6000 tremolo 31 40 vol 0.25
mix m.wav grains.wav hiss.wav
fx m.wav out.wav fade h 0.2 0 0.25
