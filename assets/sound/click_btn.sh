# A soft button tap: a bright falling blip over a small low knock and a breath of noise.
PEAK=-7
syn hi.wav 0.07 sine 2200:1000 fade h 0.002 fade l 0 0.07 0.068
syn lo.wav 0.06 sine 700:420 fade h 0.002 fade l 0 0.06 0.058 vol 0.5
syn air.wav 0.015 whitenoise sinc 2500-7000 fade h 0.001 fade l 0 0.015 0.014 vol 0.25
mix m.wav hi.wav lo.wav air.wav
fx m.wav out.wav pad 0.004 0.05
