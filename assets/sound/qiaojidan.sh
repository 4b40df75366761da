# An egg knocked on the rim of the bowl: a hollow "tok", a few shell crackles, a faint bowl ring.
PEAK=-4
RANDOM=7
syn tok.wav 0.08 sine 420:250 fade h 0.001 fade l 0 0.08 0.075
syn body.wav 0.05 brownnoise lowpass 900 fade h 0.001 fade l 0 0.05 0.045 vol 0.8
syn crack.wav 0.006 whitenoise sinc 1500-7000 fade h 0.0005 fade l 0 0.006 0.0055
syn crack2.wav 0.009 whitenoise sinc 1000-5000 fade h 0.0005 fade l 0 0.009 0.0085
scatter crackles.wav 0.1 6 0.0 0.04 0.3 crack.wav crack2.wav
syn ring.wav 0.25 sine 1850 fade h 0.002 fade l 0 0.25 0.25 vol 0.08
mix m.wav tok.wav body.wav crackles.wav ring.wav
fx m.wav out.wav pad 0.004 0.02 trim 0 0.3
