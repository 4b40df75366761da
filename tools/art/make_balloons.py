#!/usr/bin/env python3
"""Writes the four step-end balloons, assets/art/stepend/qiu1.svg .. qiu4.svg.

One drawing, four colours, so the family stays alike. Run `make art` after changing the
drawing and commit the SVGs it writes.
"""
import artlib

OUT = artlib.Output(__file__)

# (number, name, body, shade, highlight) - strawberry, mint, sky, lemon
COLOURS = [
    (1, "strawberry", "#ff8fab", "#e8708f", "#ffc6d4"),
    (2, "mint", "#9be3c7", "#6fc6a6", "#d4f6e9"),
    (3, "sky", "#a9d8ff", "#7fb8e8", "#e0f1ff"),
    (4, "lemon", "#ffe27a", "#e8c44e", "#fff4bf"),
]

BODY = """<g stroke="{outline}" stroke-linejoin="round" stroke-linecap="round">
    <path d="M42,88 C46,96 36,102 42,110 C47,116 40,120 42,122" fill="none" stroke-width="3"/>
    <path d="M42,6 C63,6 78,22 78,42 C78,64 60,82 42,84 C24,82 6,64 6,42 C6,22 21,6 42,6 Z" fill="{body}" stroke="none"/>
    <path d="M70,26 C76,36 78,48 74,58 C68,72 56,80 44,83 C60,70 72,50 70,26 Z" fill="{shade}" stroke="none"/>
    <ellipse cx="26" cy="30" rx="7" ry="12" transform="rotate(30 26 30)" fill="{highlight}" stroke="none"/>
    <circle cx="34" cy="48" r="3" fill="{highlight}" stroke="none"/>
    <path d="M42,6 C63,6 78,22 78,42 C78,64 60,82 42,84 C24,82 6,64 6,42 C6,22 21,6 42,6 Z" fill="none" stroke-width="5"/>
    <path d="M42,83 L35,92 H49 Z" fill="{shade}" stroke-width="4"/>
  </g>"""


def main() -> None:
    for number, name, body, shade, highlight in COLOURS:
        drawing = BODY.format(outline=artlib.OUTLINE, body=body, shade=shade, highlight=highlight)
        OUT.svg(f"stepend/qiu{number}.svg", 84, 124, drawing, f"step-end balloon {number} ({name})")


if __name__ == "__main__":
    main()
