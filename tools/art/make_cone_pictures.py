#!/usr/bin/env python3
"""Writes every picture of the cones and their paper sleeves, from one drawing of each.

The four cone shapes and the three sleeves are drawn once here, in a 160 x 230 box, and
written at every place the game shows them, so the cone a child rolls in the oven is the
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

Run it again after changing a drawing and commit the SVGs it writes:
    python3 tools/art/make_cone_pictures.py
"""
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2] / "assets" / "art"
OUTLINE = "#5b3a29"
SHAPES = [1, 2, 3, 4]
SLEEVES = [1, 2, 3]


def family(shape: int) -> int:
    return 1 if shape in (1, 4) else 2


# --- cones, in a 160 x 230 box (y down) ---------------------------------------------

POINTED_BODY = "M18,38 L142,38 L86,216 Q80,230 74,216 Z"
CUP_BODY = "M24,46 H136 L122,210 Q121,218 113,218 H47 Q39,218 38,210 Z"


def grid(uid: str, line: str, step: int = 20, width: float = 4) -> str:
    lines = []
    for i in range(-12, 14):
        x = i * step
        lines.append(f'<path d="M{x},0 L{x + 240},240"/>')
        lines.append(f'<path d="M{x + 240},0 L{x},240"/>')
    return f'<g stroke="{line}" stroke-width="{width}" fill="none">{"".join(lines)}</g>'


def pointed_cone(uid: str, chocolate: bool) -> str:
    body = "#e8a95b"
    parts = [
        f'<clipPath id="{uid}b"><path d="{POINTED_BODY}"/></clipPath>',
        f'<path d="{POINTED_BODY}" fill="{body}"/>',
        f'<g clip-path="url(#{uid}b)">{grid(uid, "#c7782f")}'
        f'<path d="M112,30 L150,30 L84,230 L76,230 Z" fill="#b0652a" fill-opacity="0.45"/>'
        f'<path d="M28,40 L46,40 L78,190 Z" fill="#ffd27e" fill-opacity="0.8"/></g>',
        f'<path d="{POINTED_BODY}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
    ]
    if chocolate:
        drips = ("M18,38 H142 L132,70 Q127,88 121,72 Q115,60 108,76 Q100,100 92,74 Q86,62 79,82 "
                 "Q71,102 64,76 Q58,62 51,74 Q43,90 38,72 L27,66 Z")
        parts += [
            f'<path d="{drips}" fill="#7a4a2e" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>',
            '<path d="M40,46 Q70,42 100,46" fill="none" stroke="#a0694a" stroke-width="5" stroke-linecap="round"/>',
            '<rect x="8" y="12" width="144" height="32" rx="16" fill="#7a4a2e" '
            f'stroke="{OUTLINE}" stroke-width="5"/>',
            '<rect x="22" y="18" width="60" height="7" rx="3.5" fill="#a0694a"/>',
        ]
        sprinkles = [("#ff8fab", 30, 28, 20), ("#9be3c7", 56, 34, -30), ("#ffe27a", 84, 26, 60),
                     ("#a9d8ff", 108, 34, -10), ("#ffffff", 130, 26, 40), ("#ffe27a", 46, 56, -50),
                     ("#ff8fab", 100, 58, 25), ("#a9d8ff", 72, 62, 80)]
        for colour, x, y, turn in sprinkles:
            parts.append(f'<rect x="{x - 6}" y="{y - 2.5}" width="12" height="5" rx="2.5" fill="{colour}" '
                         f'transform="rotate({turn} {x} {y})"/>')
    else:
        parts += [
            '<rect x="8" y="12" width="144" height="32" rx="16" fill="#f3c47e" '
            f'stroke="{OUTLINE}" stroke-width="5"/>',
            '<rect x="22" y="18" width="70" height="7" rx="3.5" fill="#ffe2a8"/>',
            '<path d="M110,40 H144" stroke="#d9a05a" stroke-width="5" stroke-linecap="round"/>',
        ]
    return "".join(parts)


def cup_cone(uid: str, pink: bool) -> str:
    body, line, shade = ("#ffb3c6", "#f08fab", "#e8708f") if pink else ("#f3c47e", "#d9a05a", "#c98a45")
    parts = [
        f'<clipPath id="{uid}b"><path d="{CUP_BODY}"/></clipPath>',
        f'<path d="{CUP_BODY}" fill="{body}"/>',
    ]
    if pink:
        pattern = grid(uid, line, 18, 4)
    else:
        ridges = "".join(f'<path d="M{24 + i * 14},46 L{38 + i * 10.5},218"/>' for i in range(1, 8))
        pattern = (f'<g stroke="{line}" stroke-width="5" fill="none">{ridges}</g>'
                   f'<rect x="30" y="196" width="100" height="22" fill="{shade}"/>'
                   f'<path d="M32,196 H128" stroke="{OUTLINE}" stroke-width="4"/>')
    parts += [
        f'<g clip-path="url(#{uid}b)">{pattern}'
        f'<path d="M112,40 L140,40 L124,222 L100,222 Z" fill="{shade}" fill-opacity="0.45"/>'
        f'<path d="M34,50 L50,50 L52,190 Z" fill="#ffffff" fill-opacity="0.45"/></g>',
        f'<path d="{CUP_BODY}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>',
    ]
    if pink:
        waves = "".join("q10,-14 20,0" for _ in range(7))
        parts += [
            f'<path d="M10,36 {waves} V52 H10 Z" fill="#ff8fab" stroke="{OUTLINE}" stroke-width="5" '
            'stroke-linejoin="round"/>',
            '<path d="M22,44 H138" stroke="#ffc6d4" stroke-width="4" stroke-linecap="round"/>',
        ]
    else:
        parts += [
            '<rect x="10" y="18" width="140" height="32" rx="14" fill="#ffd89a" '
            f'stroke="{OUTLINE}" stroke-width="5"/>',
            '<rect x="24" y="24" width="64" height="7" rx="3.5" fill="#fff0cc"/>',
        ]
    return "".join(parts)


def cone(shape: int) -> str:
    uid = f"c{shape}"
    if shape == 1:
        return pointed_cone(uid, chocolate=False)
    if shape == 4:
        return pointed_cone(uid, chocolate=True)
    return cup_cone(uid, pink=(shape == 3))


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
            'fill="#5b3a29" fill-opacity="0.16"/>'
            f'<rect x="{left}" y="{top + 6}" width="{width}" height="10" fill="#ffffff" fill-opacity="0.5"/></g>'
            f'<path d="{outline}" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')


# --- writing --------------------------------------------------------------------------

def svg(width: float, height: float, comment: str, body: str, transform: str = "", view_box: str = "") -> str:
    box = view_box or f"0 0 {width} {height}"
    group = f'<g transform="{transform}">{body}</g>' if transform else body
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{box}">\n'
            f"  <!-- {comment}; written by tools/art/make_cone_pictures.py -->\n"
            f"  {group}\n</svg>\n")


SHAPE_NAMES = {1: "classic waffle cone", 2: "golden cup cone", 3: "pink wafer cup", 4: "chocolate-dipped cone"}
SLEEVE_NAMES = {1: "strawberry dots", 2: "sky stripes", 3: "lemon hearts"}


def write(rel: str, text: str) -> None:
    path = ROOT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def main() -> None:
    for shape in SHAPES:
        name = SHAPE_NAMES[shape]
        write(f"3/1/dantong{shape}.svg", svg(160, 230, f"cone shape {shape}, {name}", cone(shape)))
        write(f"3/1/dantong_ui{shape}.svg", svg(128, 184, f"cone shape {shape} as an icon, {name}", cone(shape),
                                                "scale(0.8)"))
        # Under the spout the cone stands in the machine's holder, a little smaller.
        write(f"4/1/tong{shape}.svg", svg(110, 158, f"cone shape {shape} under the spout, {name}", cone(shape),
                                          view_box="0 0 160 230"))
    for fam in (1, 2):
        left, top, width, height = SLEEVE_BOX[fam]
        for number in SLEEVES:
            label = f"sleeve {number} ({SLEEVE_NAMES[number]}) for the {'pointed' if fam == 1 else 'cup'} cones"
            write(f"3/1/baozhuang{fam}_{number}.svg", svg(160, 230, label, sleeve(fam, number)))
            cx, cy = left + width / 2, top + height / 2
            write(f"3/1/baozhuang{fam}_ui{number}.svg",
                  svg(150, 170, label + ", as an icon", sleeve(fam, number),
                      view_box=f"{cx - 75:g} {cy - 85:g} 150 170"))


if __name__ == "__main__":
    main()
