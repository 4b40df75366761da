# A pinch of salt sprinkled: a light shower of tiny, high grains.
PEAK=-8
RANDOM=5
syn g1.wav 0.003 whitenoise sinc 5000-10000 fade h 0.0003 fade l 0 0.003 0.0028
syn g2.wav 0.004 whitenoise sinc 4000-9000 fade h 0.0003 fade l 0 0.004 0.0038
scatter grains.wav 0.6 45 0.01 0.5 0.15 g1.wav g2.wav
syn hiss.wav 0.6 whitenoise sinc 5000-10000 tremolo 41 50 vol 0.08
mix m.wav grains.wav hiss.wav
fx m.wav out.wav fade h 0.05 0 0.25
