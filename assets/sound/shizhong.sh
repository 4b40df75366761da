# The oven timer: a looping clock, tick at 0.03 s and tock half a cycle later in a cycle
# of about 1 s (whole MP3 frames),
# silent at both ends so the loop joins without a seam.
PEAK=-6
EDGE=0.003
LOOP_FRAMES=39
L=$(frames $LOOP_FRAMES)
knock() {  # OUT FREQ LEVEL
    syn k1.wav 0.04 sine "$2" fade h 0.0005 fade l 0 0.04 0.03
    syn k2.wav 0.04 sine "$(calc "$2 * 1.58")" fade h 0.0005 fade l 0 0.04 0.015 vol 0.4
    syn k3.wav 0.012 whitenoise sinc 1500-6000 fade h 0.0005 fade l 0 0.012 0.011 vol 0.35
    mix k.wav k1.wav k2.wav k3.wav
    fx k.wav "$1" vol "$3"
}
knock tick.wav 2600 1
knock tock.wav 1900 0.8
at tick.wav tick_at.wav 0.03
at tock.wav tock_at.wav "$(calc "0.03 + $L / 2")"
mix m.wav tick_at.wav tock_at.wav
fit m.wav out.wav "$L"
