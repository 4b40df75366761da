#!/usr/bin/env python3
"""Writes every picture of the cones and their paper sleeves, from one drawing of each.

The four cone shapes (artlib.cone) and the three sleeves (drawn here) share a 160 x 230
box, and are written at every place the game shows them, so the cone a child rolls in the oven is the
cone it fills and decorates later:

  assets/art/3/1/dantongN.svg          the rolled cone and its holder's outline (160 x 230)
  assets/art/3/1/dantong_uiN.svg       the shape chooser's icons and the cone button (128 x 184)
  assets/art/3/1/baozhuangF_M.svg      sleeve M on a cone of family F, same 160 x 230 box
  assets/art/3/1/baozhuangF_uiM.svg    the sleeve chooser's icons (150 x 170)
  assets/art/4/1/tongN.svg             the cone under the soft-serve spout (110 x 158)

Shapes 1 and 4 are tall pointed cones and wear family 1 sleeves; shapes 2 and 3 are
flat-bottomed cups and wear family 2 sleeves.

The finished ice cream's layers (5/2/...) come from tools/art/make_cream_layers.py, which
draws the same shapes, colours and sleeve patterns on the composition's own canvas.

Run `make art` after changing a drawing and commit the SVGs it writes.
"""
import artlib
from artlib import CONE_NAMES, CONE_SHAPES, OUTLINE, cone, is_pointed

OUT = artlib.Output(__file__)
SLEEVES = [1, 2, 3]


def family(shape: int) -> int:
    return 1 if is_pointed(shape) else 2


# --- sleeves, in the same box -------------------------------------------------------

def scallops(x0: float, x1: float, count: int, y: float) -> str:
    step = (x1 - x0) / count
    return f"M{x0},{y} " + " ".join(f"q{step / 2:.2f},-12 {step:.2f},0" for _ in range(count))


SLEEVE_OUTLINE = {
    1: scallops(31, 129, 5, 96) + " L84,222 Q80,230 76,222 Z",
    2: scallops(24, 136, 6, 104) + " L126,220 Q125,226 119,226 H41 Q35,226 34,220 Z",
}
# Where each family's sleeve lies in the box: left, top, width, height.
SLEEVE_BOX = {1: (31, 84, 98, 146), 2: (24, 92, 112, 134)}

HEART = "M0,4 C-7,-2 -6,-8 -2,-8 C0,-8 0,-6 0,-5 C0,-6 0,-8 2,-8 C6,-8 7,-2 0,4 Z"


def sleeve_pattern(number: int) -> str:
    if number == 1:  # strawberry with white dots
        dots = []
        for row in range(12):
            for col in range(10):
                x = col * 20 + (10 if row % 2 else 0)
                dots.append(f'<circle cx="{x}" cy="{80 + row * 14}" r="4.5"/>')
        return '<rect width="160" height="240" fill="#ff8fab"/>' f'<g fill="#ffffff">{"".join(dots)}</g>'
    if number == 2:  # sky with white stripes
        stripes = "".join(f'<path d="M{x},60 L{x + 160},240"/>' for x in range(-200, 200, 24))
        return ('<rect width="160" height="240" fill="#a9d8ff"/>'
                f'<g stroke="#ffffff" stroke-width="9" fill="none">{stripes}</g>')
    hearts = []  # lemon with pink hearts
    for row in range(8):
        for col in range(7):
            x = col * 26 + (13 if row % 2 else 0)
            hearts.append(f'<path d="{HEART}" transform="translate({x} {96 + row * 20}) scale(1.2)"/>')
    return '<rect width="160" height="240" fill="#ffe27a"/>' f'<g fill="#ff8fab">{"".join(hearts)}</g>'


def sleeve(fam: int, number: int) -> str:
    uid = f"s{fam}_{number}"
    outline = SLEEVE_OUTLINE[fam]
    left, top, width, height = SLEEVE_BOX[fam]
    return (f'<clipPath id="{uid}"><path d="{outline}"/></clipPath>'
            f'<g clip-path="url(#{uid})">{sleeve_pattern(number)}'
            f'<rect x="{left + width * 0.68}" y="{top}" width="{width}" height="{height}" '
            f'fill="{OUTLINE}" fill-opacity="0.16"/>'
            f'<rect x="{left}" y="{top + 6}" width="{width}" height="10" fill="#ffffff" fill-opacity="0.5"/></g>'
            f'<path d="{outline}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')


# --- writing --------------------------------------------------------------------------

SLEEVE_NAMES = {1: "strawberry dots", 2: "sky stripes", 3: "lemon hearts"}


def picture(rel: str, width: float, height: float, what: str, body: str, transform: str = "",
            view_box: str = "") -> None:
    group = f'<g transform="{transform}">{body}</g>' if transform else body
    OUT.svg(rel, width, height, group, what, view_box or None)


def main() -> None:
    width, height = artlib.CONE_BOX
    for shape in CONE_SHAPES:
        name = CONE_NAMES[shape]
        picture(f"3/1/dantong{shape}.svg", width, height, f"cone shape {shape}, {name}", cone(shape))
        picture(f"3/1/dantong_ui{shape}.svg", 128, 184, f"cone shape {shape} as an icon, {name}", cone(shape),
                "scale(0.8)")
        # Under the spout the cone stands in the machine's holder, a little smaller.
        picture(f"4/1/tong{shape}.svg", 110, 158, f"cone shape {shape} under the spout, {name}", cone(shape),
                view_box=f"0 0 {width} {height}")
    for fam in (1, 2):
        left, top, width, height = SLEEVE_BOX[fam]
        for number in SLEEVES:
            label = f"sleeve {number} ({SLEEVE_NAMES[number]}) for the {'pointed' if fam == 1 else 'cup'} cones"
            picture(f"3/1/baozhuang{fam}_{number}.svg", 160, 230, label, sleeve(fam, number))
            cx, cy = left + width / 2, top + height / 2
            picture(f"3/1/baozhuang{fam}_ui{number}.svg", 150, 170, label + ", as an icon", sleeve(fam, number),
                    view_box=f"{cx - 75:g} {cy - 85:g} 150 170")


if __name__ == "__main__":
    main()
