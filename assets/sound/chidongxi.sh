# The girl munching her ice cream: three crunchy bites with a soft chew between.
# Loop of about 1.2 s (whole MP3 frames), silent at both ends.
PEAK=-5
EDGE=0.003
LOOP_FRAMES=46
L=$(frames $LOOP_FRAMES)
bite() {  # OUT LENGTH
    syn crunch.wav "$2" whitenoise sinc 700-4500 tremolo 47 90 tremolo 29 60 fade h 0.004 fade l 0 "$2" "$2"
    syn thump.wav 0.06 sine 150:95 fade h 0.003 fade l 0 0.06 0.055 vol 0.5
    mix "$1" crunch.wav thump.wav
}
bite bite1.wav 0.14
bite bite2.wav 0.12
syn chew.wav 0.12 brownnoise sinc 200-1200 synth sine amod "$(calc "1 / 0.12")" 0 75 vol 0.3
at bite1.wav a.wav 0.03
at chew.wav a2.wav 0.2
at bite2.wav b.wav 0.41 0.85
at chew.wav b2.wav 0.6 0.8
at bite1.wav c.wav 0.79 0.9
mix m.wav a.wav a2.wav b.wav b2.wav c.wav
fit m.wav out.wav "$L"
