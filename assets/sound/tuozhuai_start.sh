# Picking a tool up: a short, soft rising blip.
PEAK=-7
syn a.wav 0.1 sine 500:1000 fade h 0.005 fade l 0 0.1 0.09
syn b.wav 0.1 sine 1000:2000 fade h 0.005 fade l 0 0.1 0.05 vol 0.12
syn c.wav 0.1 triangle 250:500 fade h 0.005 fade l 0 0.1 0.07 vol 0.15
mix m.wav a.wav b.wav c.wav
fx m.wav out.wav pad 0.003 0.04
