# The knife cutting fruit on the board: a quick swish, then a wooden "thock".
PEAK=-4
syn swish.wav 0.07 whitenoise sinc 2000-8000 fade h 0.05 0 0.015 vol 0.4
syn thock.wav 0.1 sine 210:120 fade h 0.001 fade l 0 0.1 0.095
syn board.wav 0.04 brownnoise lowpass 1200 fade h 0.001 fade l 0 0.04 0.038 vol 0.7
syn wood.wav 0.06 sine 740 fade h 0.001 fade l 0 0.06 0.05 vol 0.15
mix hit.wav thock.wav board.wav wood.wav
at hit.wav hit_at.wav 0.065
mix m.wav swish.wav hit_at.wav
fx m.wav out.wav pad 0.004 0.05 trim 0 0.32
