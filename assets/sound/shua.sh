# Wiping a splash off with a cloth: one soft rubbing stroke.
PEAK=-6
syn rub.wav 0.36 pinknoise sinc 400-3500 tremolo 28 25 fade h 0.08 0 0.2
syn air.wav 0.36 whitenoise sinc 3000-7000 fade h 0.12 0 0.18 vol 0.15
mix m.wav rub.wav air.wav
fx m.wav out.wav pad 0.004 0.03
