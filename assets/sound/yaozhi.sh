# The spoon scooping batter from the bowl: a thick, sticky "shlup" with a small plop.
PEAK=-5
syn pull.wav 0.14 sine 160:380 fade h 0.01 fade l 0 0.14 0.12
syn goo.wav 0.16 brownnoise lowpass 900 fade h 0.02 0 0.1 vol 0.6
syn plop.wav 0.08 sine 250:520 fade h 0.004 fade l 0 0.08 0.07 vol 0.5
at plop.wav plop_at.wav 0.15
mix m.wav pull.wav goo.wav plop_at.wav
fx m.wav out.wav pad 0.004 0.06
