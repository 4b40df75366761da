#!/usr/bin/env python3
"""Writes the four step-end balloons, assets/art/stepend/qiu1.svg .. qiu4.svg.

One drawing, four colours, so the family stays alike. Run it again after changing the
drawing and commit the SVGs it writes:  python3 tools/art/make_balloons.py
"""
from pathlib import Path

# (number, name, body, shade, highlight) - strawberry, mint, sky, lemon
COLOURS = [
    (1, "strawberry", "#ff8fab", "#e8708f", "#ffc6d4"),
    (2, "mint", "#9be3c7", "#6fc6a6", "#d4f6e9"),
    (3, "sky", "#a9d8ff", "#7fb8e8", "#e0f1ff"),
    (4, "lemon", "#ffe27a", "#e8c44e", "#fff4bf"),
]

TEMPLATE = """<svg xmlns="http://www.w3.org/2000/svg" width="84" height="124" viewBox="0 0 84 124">
  <!-- step-end balloon {number} ({name}); written by tools/art/make_balloons.py -->
  <g stroke="#5b3a29" stroke-linejoin="round" stroke-linecap="round">
    <path d="M42,88 C46,96 36,102 42,110 C47,116 40,120 42,122" fill="none" stroke-width="3"/>
    <path d="M42,6 C63,6 78,22 78,42 C78,64 60,82 42,84 C24,82 6,64 6,42 C6,22 21,6 42,6 Z" fill="{body}" stroke="none"/>
    <path d="M70,26 C76,36 78,48 74,58 C68,72 56,80 44,83 C60,70 72,50 70,26 Z" fill="{shade}" stroke="none"/>
    <ellipse cx="26" cy="30" rx="7" ry="12" transform="rotate(30 26 30)" fill="{highlight}" stroke="none"/>
    <circle cx="34" cy="48" r="3" fill="{highlight}" stroke="none"/>
    <path d="M42,6 C63,6 78,22 78,42 C78,64 60,82 42,84 C24,82 6,64 6,42 C6,22 21,6 42,6 Z" fill="none" stroke-width="5"/>
    <path d="M42,83 L35,92 H49 Z" fill="{shade}" stroke-width="4"/>
  </g>
</svg>
"""


def main() -> None:
    out_dir = Path(__file__).resolve().parents[2] / "assets" / "art" / "stepend"
    out_dir.mkdir(parents=True, exist_ok=True)
    for number, name, body, shade, highlight in COLOURS:
        svg = TEMPLATE.format(number=number, name=name, body=body, shade=shade, highlight=highlight)
        (out_dir / f"qiu{number}.svg").write_text(svg)


if __name__ == "__main__":
    main()
