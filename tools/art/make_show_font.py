#!/usr/bin/env python3
"""Writes the countdown's bitmap font: the digits 0-9 as chunky round strokes in one
page picture (assets/art/fonts/show_time.svg, rendered by the build) and the font's
text description (assets/fonts/show_time.fnt) with the same cells.

Run `make art` after changing a digit.
"""
import artlib

OUT = artlib.Output(__file__)

CELL_W, CELL_H = 64, 90     # one cell per digit, in a single row
ADVANCE = 58
BASE = 80
STROKE = 13
INK = artlib.OUTLINE

# Centre lines of the digits in a 60 x 84 box (y down); the cell adds a margin of (2, 3).
DIGITS = {
    "0": '<ellipse cx="30" cy="42" rx="17" ry="29"/>',
    "1": '<path d="M20,24 L32,13 L32,72"/>',
    "2": '<path d="M14,28 C14,8 47,8 47,28 C47,46 14,56 13,72 L48,72"/>',
    "3": '<path d="M14,20 C22,6 47,10 45,28 C44,38 35,41 27,41 C37,41 47,46 47,56 C47,76 19,78 13,64"/>',
    "4": '<path d="M39,72 L39,13 L11,52 L50,52"/>',
    "5": '<path d="M45,13 L19,13 L16,39 C24,33 47,32 47,53 C47,74 20,78 13,64"/>',
    "6": '<path d="M43,15 C28,10 14,25 14,48 C14,64 21,73 31,73 C41,73 47,64 47,55 C47,45 40,37 31,37 C22,37 15,43 14,50"/>',
    "7": '<path d="M13,13 L48,13 L26,72"/>',
    "8": '<circle cx="30" cy="27" r="14"/><circle cx="30" cy="56" r="17"/>',
    "9": '<path d="M17,69 C32,74 46,59 46,36 C46,20 39,11 29,11 C19,11 13,20 13,29 C13,39 20,47 29,47 C38,47 45,41 46,34"/>',
}


def main():
    width = CELL_W * len(DIGITS)
    cells = []
    for i, (digit, shape) in enumerate(sorted(DIGITS.items())):
        cells.append(f'  <g transform="translate({i * CELL_W + 2} 3)">{shape}</g>  <!-- {digit} -->')
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{CELL_H}" viewBox="0 0 {width} {CELL_H}">\n'
        f"  <!-- the countdown's digits, made by {OUT.name} with show_time.fnt -->\n"
        f'  <g fill="none" stroke="{INK}" stroke-width="{STROKE}" stroke-linecap="round" stroke-linejoin="round">\n'
        + "\n".join(cells)
        + "\n  </g>\n</svg>\n"
    )
    lines = [
        f'info face="Show Time" size={CELL_H} bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=0,0',
        f"common lineHeight={CELL_H} base={BASE} scaleW={width} scaleH={CELL_H} pages=1 packed=0",
        'page id=0 file="show_time.png"',
        f"chars count={len(DIGITS)}",
    ]
    for i, digit in enumerate(sorted(DIGITS)):
        lines.append(
            f"char id={ord(digit)} x={i * CELL_W} y=0 width={CELL_W} height={CELL_H} xoffset=-3 yoffset=0 xadvance={ADVANCE} page=0 chnl=15"
        )
    OUT.art("fonts/show_time.svg", svg)
    OUT.asset("fonts/show_time.fnt", "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
