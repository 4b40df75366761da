# A cute double "bloop": two rising bubbles, the second smaller.
PEAK=-5
syn a.wav 0.09 sine 380:1150 fade h 0.004 fade l 0 0.09 0.088
syn ah.wav 0.09 sine 760:2300 fade h 0.004 fade l 0 0.09 0.06 vol 0.15
syn b.wav 0.1 sine 520:1500 fade h 0.004 fade l 0 0.1 0.098 vol 0.6
mix first.wav a.wav ah.wav
at b.wav second.wav 0.09
mix m.wav first.wav second.wav
fx m.wav out.wav pad 0.003 0.05
