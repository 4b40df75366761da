# Cheers and applause: a crowd clapping, with a rising "yay" from a few voices.
PEAK=-4
RANDOM=41
syn cl1.wav 0.012 whitenoise sinc 700-4500 fade h 0.0005 fade l 0 0.012 0.011
syn cl2.wav 0.015 whitenoise sinc 500-3500 fade h 0.0005 fade l 0 0.015 0.014
syn cl3.wav 0.01 whitenoise sinc 1000-6000 fade h 0.0005 fade l 0 0.01 0.009
syn cl4.wav 0.014 pinknoise sinc 600-4000 fade h 0.0005 fade l 0 0.014 0.013
scatter claps.wav 1.4 120 0.0 1.3 0.3 cl1.wav cl2.wav cl3.wav cl4.wav
fx claps.wav claps_env.wav fade h 0.05 0 0.6 vol 0.8
voice() {  # OUT FROM TO
    syn v.wav 0.6 sawtooth "$2:$3" lowpass 2200 equalizer 750 1q +6 equalizer 1800 1q +4 tremolo 6 15
    fx v.wav "$1" fade h 0.08 0 0.3
}
voice v1.wav 300 430
voice v2.wav 350 500
voice v3.wav 410 560
at v2.wav v2_at.wav 0.03 0.8
at v3.wav v3_at.wav 0.06 0.7
mix voices.wav v1.wav v2_at.wav v3_at.wav
fx voices.wav voices_soft.wav chorus 0.6 0.8 40 0.4 0.3 2 -s vol 0.22
mix m.wav claps_env.wav voices_soft.wav
fx m.wav out.wav reverb 20 50 50 trim 0 1.4 fade h 0 1.4 0.5
