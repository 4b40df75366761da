# cmake -DSOURCE=icon.svg -DOUT=maskable.svg -DBACKGROUND=#rrggbb -P MakeMaskableIcon.cmake
# The game's icon on a full square of the page's colour, shrunk into the middle so that
# the circle a launcher may cut keeps all of it (the inner 80% of the square).
file(READ ${SOURCE} svg)
string(REGEX REPLACE "^[^<]*<svg[^>]*>" "" inner "${svg}")
string(REGEX REPLACE "</svg>[^<]*$" "" inner "${inner}")
file(WRITE ${OUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 256 256\">
<rect width=\"256\" height=\"256\" fill=\"${BACKGROUND}\"/>
<g transform=\"translate(128 128) scale(0.72) translate(-128 -128)\">${inner}</g>
</svg>
")
