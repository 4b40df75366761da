# An egg breaking into the bowl: a shell crack, then the wet plop of the egg.
PEAK=-4
RANDOM=11
syn crack.wav 0.007 whitenoise sinc 1500-8000 fade h 0.0005 fade l 0 0.007 0.0065
syn crack2.wav 0.012 whitenoise sinc 800-5000 fade h 0.0005 fade l 0 0.012 0.011
scatter crackles.wav 0.2 12 0.0 0.08 0.25 crack.wav crack2.wav
syn snap.wav 0.05 sine 600:300 fade h 0.001 fade l 0 0.05 0.045 vol 0.5
syn plop.wav 0.12 sine 650:170 fade h 0.003 fade l 0 0.12 0.11
syn splat.wav 0.15 brownnoise lowpass 1200 fade h 0.004 fade l 0 0.15 0.14 vol 0.7
mix wet.wav plop.wav splat.wav
at wet.wav wet_at.wav 0.2
mix m.wav crackles.wav snap.wav wet_at.wav
fx m.wav out.wav pad 0.004 0.05 trim 0 0.55
