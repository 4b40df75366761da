# A camera shutter: a light click, a tiny whir, and the firmer closing click.
PEAK=-4
click() {  # OUT LENGTH
    syn ck1.wav "$2" whitenoise sinc 1500-6000 fade h 0.0005 fade l 0 "$2" "$2"
    syn ck2.wav "$2" sine 3000 fade h 0.0005 fade l 0 "$2" "$(calc "$2 * 0.6")" vol 0.3
    mix "$1" ck1.wav ck2.wav
}
click open.wav 0.015
click close.wav 0.03
syn whir.wav 0.08 sine 1200:1800 tremolo 120 60 fade h 0.01 0 0.02 vol 0.12
at open.wav a.wav 0.005 0.6
at whir.wav b.wav 0.025
at close.wav c.wav 0.11
mix m.wav a.wav b.wav c.wav
fx m.wav out.wav pad 0 0.1 trim 0 0.3
