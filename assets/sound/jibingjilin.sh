# The soft-serve machine: a motor spinning up into a mellow hum while the cream squeezes out.
PEAK=-6
syn spin.wav 0.25 sawtooth 60:98 lowpass 600 fade h 0.05 0 0.02
syn hum.wav 1.15 sawtooth 98 lowpass 600 tremolo 9 15
join motor.wav spin.wav hum.wav
syn whine.wav 1.4 sine 392 tremolo 9 30 vol 0.12
syn squish.wav 1.4 brownnoise sinc 150-900 tremolo 6 60 vol 0.5
fx squish.wav squish_late.wav fade h 0.4 0 0.3
mix m.wav motor.wav whine.wav squish_late.wav
fx m.wav out.wav trim 0 1.4 fade h 0.08 0 0.35
