#!/usr/bin/env python3
"""Writes the layers of the finished ice cream and the dress-up screen's item icons.

The dress-up and show screens stack six pictures into one ice cream: the cone
("5/2/dantingN"), its paper sleeve ("5/2/baozhuangN_M", fitted to the cone's shape),
the soft-serve ("5/2/naiyouF_K", flavour F with pieces of fruit K), and on top the
chocolate ("5/1/qiaokeliF_N", in a colour that stands out on flavour F), the fruit
("5/1/shuiguoN") and the sweets ("5/1/tangguoN"). Every layer is drawn on the same
300 x 480 canvas around the same rim, and all six slots sit on one point of the
"cream" node, so any combination lines up into one ice cream.

The item panels show each decoration on a round tile ("5/1/qiaokeli_uiN",
"5/1/shuiguo_uiN", "5/1/tangguo_uiN"), drawn from the same pieces.

Run `make art` after changing a drawing; it rewrites every file this script owns.
"""
import math
import random

import artlib
from artlib import OUTLINE as INK

OUT = artlib.Output(__file__)
W, H = 300, 480
OUTLINE = 5    # the outline's width

CONES = len(artlib.CONE_SHAPES)  # the cone step's shapes; 1 and 4 are pointed, 2 and 3 flat-bottomed cups
SLEEVES = 3    # paper sleeves, each made for both shapes of cone (the cone step offers three)
FLAVOURS = 5   # soft-serve flavours
FRUITS = len(artlib.FRUITS)      # fruits cut in the soft-serve step, in the order of its fruit board
DECORATIONS = artlib.DRESS_ITEMS  # items per decoration category

RIM_Y = 292          # where every cone's lip meets the soft-serve
RIM_HALF = 94        # half the lip's width; the same for every cone
CX = 150
TIP_Y = 468          # the pointed cones' tip
CUP_BOTTOM = 440     # the cups' bottom, above their foot

# ---------------------------------------------------------------- small helpers


class Picture:
    """A layer or icon: its size, what it shows, and its body inside one group that gives
    every shape the outline's colour and round joins."""

    def __init__(self, width, height, comment, body):
        self.width, self.height, self.comment, self.body = width, height, comment, body

    def write(self, rel):
        group = f'<g stroke="{INK}" stroke-linejoin="round" stroke-linecap="round">\n{self.body}  </g>'
        OUT.svg(rel, self.width, self.height, group, self.comment)


def svg(width, height, comment, body):
    return Picture(width, height, comment, body)


def place(x, y, body, rotate=0, scale=1):
    return f'<g transform="translate({x:g} {y:g}) rotate({rotate:g}) scale({scale:g})">{body}</g>'


def shaded(path, base, shade, light=None, light_shape=None, width=OUTLINE):
    """A shape in the house style: shade underneath, base nudged up-left, a highlight, the outline."""
    out = f'<path d="{path}" fill="{shade}" stroke="none"/>'
    out += f'<path d="{path}" fill="{base}" stroke="none" transform="translate(-3 -4)"/>'
    if light and light_shape:
        out += light_shape.replace("LIGHT", light)
    out += f'<path d="{path}" fill="none" stroke-width="{width}"/>'
    return out


def half_width_pointed(y):
    return RIM_HALF * (TIP_Y - y) / (TIP_Y - RIM_Y)


def half_width_cup(y):
    return RIM_HALF - (y - RIM_Y) * 22 / (CUP_BOTTOM - RIM_Y)


def pointed(cone):
    return cone in (1, 4)

# ---------------------------------------------------------------- cones

CONE_COLOURS = {
    # base, grid or ridges, shade, highlight
    1: ("#e8a95b", "#c7833f", "#cf8b44", "#f6cd8f"),   # golden waffle
    2: ("#f4c67a", "#d9a04e", "#dfa95a", "#fbe0a8"),   # light wafer cup
    3: ("#f7a9bb", "#de7d96", "#e58da3", "#fdd3dd"),   # strawberry wafer cup
    4: ("#8d5a3b", "#633a22", "#6f4429", "#b07a55"),   # chocolate waffle
}


def cone_outline(cone):
    l, r = CX - RIM_HALF, CX + RIM_HALF
    if pointed(cone):
        return f"M{l},{RIM_Y} L{r},{RIM_Y} L{CX + 8},{TIP_Y - 8} Q{CX},{TIP_Y + 6} {CX - 8},{TIP_Y - 8} Z"
    bl, br = CX - half_width_cup(CUP_BOTTOM), CX + half_width_cup(CUP_BOTTOM)
    return f"M{l},{RIM_Y} L{r},{RIM_Y} L{br:g},{CUP_BOTTOM} L{bl:g},{CUP_BOTTOM} Z"


def cone_picture(cone):
    base, grid, shade, light = CONE_COLOURS[cone]
    outline = cone_outline(cone)
    body = f'    <defs><clipPath id="c"><path d="{outline}"/></clipPath></defs>\n'
    body += f'    <path d="{outline}" fill="{base}" stroke="none"/>\n'
    body += f'    <g clip-path="url(#c)" stroke="none">\n'
    # the shade down the right side, the light down the left
    body += f'      <path d="M{CX + 40},{RIM_Y} L{CX + 110},{RIM_Y} L{CX + 60},{TIP_Y + 10} L{CX},{TIP_Y + 10} Z" fill="{shade}"/>\n'
    body += f'      <path d="M{CX - 78},{RIM_Y + 16} L{CX - 64},{RIM_Y + 16} L{CX - 18},{TIP_Y - 20} L{CX - 26},{TIP_Y - 20} Z" fill="{light}"/>\n'
    body += '    </g>\n'
    body += f'    <g clip-path="url(#c)" fill="none" stroke="{grid}" stroke-width="5">\n'
    if pointed(cone):
        for k in range(-8, 9):
            x = CX + k * 26
            body += f'      <path d="M{x},{RIM_Y} l90,180 M{x},{RIM_Y} l-90,180"/>\n'
    else:
        for y in range(RIM_Y + 30, CUP_BOTTOM, 28):
            body += f'      <path d="M20,{y} H280"/>\n'
        for k in range(-4, 5):
            body += f'      <path d="M{CX + k * 30},{RIM_Y + 30} L{CX + k * 25},{CUP_BOTTOM}"/>\n'
    body += '    </g>\n'
    body += f'    <path d="{outline}" fill="none" stroke-width="{OUTLINE}"/>\n'
    if not pointed(cone):
        # the cup's foot
        fw = half_width_cup(CUP_BOTTOM) + 6
        foot = f"M{CX - fw:g},{CUP_BOTTOM - 4} H{CX + fw:g} Q{CX + fw + 4:g},{CUP_BOTTOM + 16} {CX + fw - 8:g},{CUP_BOTTOM + 18} H{CX - fw + 8:g} Q{CX - fw - 4:g},{CUP_BOTTOM + 16} {CX - fw:g},{CUP_BOTTOM - 4} Z"
        body += f'    <path d="{foot}" fill="{grid}" stroke-width="{OUTLINE}"/>\n'
    # the lip: a rolled band, wider than the cone
    lip = f"M{CX - RIM_HALF - 8},{RIM_Y - 8} H{CX + RIM_HALF + 8} Q{CX + RIM_HALF + 16},{RIM_Y + 4} {CX + RIM_HALF + 6},{RIM_Y + 16} H{CX - RIM_HALF - 6} Q{CX - RIM_HALF - 16},{RIM_Y + 4} {CX - RIM_HALF - 8},{RIM_Y - 8} Z"
    body += f'    <path d="{lip}" fill="{grid}" stroke="none"/>\n'
    body += f'    <rect x="{CX - RIM_HALF}" y="{RIM_Y - 6}" width="{RIM_HALF * 2 - 10}" height="6" rx="3" fill="{light}" stroke="none"/>\n'
    body += f'    <path d="{lip}" fill="none" stroke-width="{OUTLINE}"/>\n'
    kind = "pointed waffle cone" if pointed(cone) else "flat-bottomed wafer cup"
    return svg(W, H, f"cone {cone}: {kind}", body)

# ---------------------------------------------------------------- sleeves

SLEEVE_COLOURS = {
    # paper, its shade, the pattern's colour
    1: ("#ff8fab", "#e8708f", "#ffffff"),   # pink with white dots
    2: ("#a9d8ff", "#82bfee", "#ffffff"),   # sky with white stripes
    3: ("#ffe27a", "#f0c850", "#ff8fab"),   # lemon with pink hearts, as the cone step's chooser shows
}
SLEEVE_TOP = 350


def sleeve_outline(cone):
    """The paper around the lower cone: a scalloped top edge, outset a little from the cone."""
    if pointed(cone):
        hw = half_width_pointed(SLEEVE_TOP) + 6
        bottom = f"L{CX + 10},{TIP_Y - 2} Q{CX},{TIP_Y + 14} {CX - 10},{TIP_Y - 2} Z"
    else:
        hw = half_width_cup(SLEEVE_TOP) + 6
        bw = half_width_cup(CUP_BOTTOM) + 10
        bottom = f"L{CX + bw:g},{CUP_BOTTOM + 20} H{CX - bw:g} Z"
    left, right = CX - hw, CX + hw
    bumps = 6
    step = (right - left) / bumps
    top = f"M{left:g},{SLEEVE_TOP}"
    for i in range(bumps):
        x0 = left + i * step
        top += f" Q{x0 + step / 2:g},{SLEEVE_TOP - 18} {x0 + step:g},{SLEEVE_TOP}"
    return f"{top} {bottom}"


def star_path(r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / points * i - math.pi / 2
        pts.append(f"{r * math.cos(a):.1f},{r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


HEART = "M0,9 C-14,0 -14,-12 -6,-12 C-2,-12 0,-9 0,-6 C0,-9 2,-12 6,-12 C14,-12 14,0 0,9 Z"


def sleeve_picture(cone, sleeve):
    paper, shade, mark = SLEEVE_COLOURS[sleeve]
    outline = sleeve_outline(cone)
    body = f'    <defs><clipPath id="s"><path d="{outline}"/></clipPath></defs>\n'
    body += f'    <path d="{outline}" fill="{paper}" stroke="none"/>\n'
    body += '    <g clip-path="url(#s)" stroke="none">\n'
    body += f'      <path d="M{CX + 30},{SLEEVE_TOP - 20} H{CX + 120} V{H} H{CX + 10} Z" fill="{shade}"/>\n'
    if sleeve == 1:
        for row, y in enumerate(range(SLEEVE_TOP + 16, H, 26)):
            for x in range(40 + (row % 2) * 18, 270, 36):
                body += f'      <circle cx="{x}" cy="{y}" r="7" fill="{mark}"/>\n'
    elif sleeve == 2:
        for x in range(20, 290, 30):
            body += f'      <path d="M{x},{SLEEVE_TOP - 20} L{CX + (x - CX) * 0.25:g},{H}" stroke="{mark}" stroke-width="9"/>\n'
    else:
        for row, y in enumerate(range(SLEEVE_TOP + 22, H, 32)):
            for x in range(46 + (row % 2) * 20, 264, 40):
                body += "      " + place(x, y, f'<path d="{HEART}" fill="{mark}"/>', scale=0.8) + "\n"
    body += '    </g>\n'
    # a folded band along the top
    body += f'    <path d="{outline}" fill="none" stroke-width="{OUTLINE}"/>\n'
    kind = "pointed cone" if pointed(cone) else "cup"
    return svg(W, H, f"paper sleeve {sleeve} for cone {cone} ({kind})", body)

# ---------------------------------------------------------------- soft-serve

FLAVOUR_COLOURS = {
    # base, shade, highlight
    1: ("#fff4e0", "#ead2aa", "#ffffff"),   # vanilla
    2: ("#ff8fab", "#e8708f", "#ffc6d4"),   # strawberry
    3: ("#9a6141", "#74452b", "#c08a66"),   # chocolate
    4: ("#9be3c7", "#6fc7a4", "#d4f5e8"),   # mint
    5: ("#ffe27a", "#eec24c", "#fff3bf"),   # lemon
}
FLAVOUR_NAMES = {1: "vanilla", 2: "strawberry", 3: "chocolate", 4: "mint", 5: "lemon"}

# The swirl, bottom tier first; each tier overlaps the one below it.
TIERS = [
    "M52,238 C100,226 200,226 248,238 C278,246 278,292 248,300 C200,312 100,312 52,300 C22,292 22,246 52,238 Z",
    "M78,174 C115,162 185,162 222,174 C252,182 252,234 222,242 C185,254 115,254 78,242 C48,234 48,182 78,174 Z",
    "M102,118 C128,108 172,108 198,118 C224,126 224,174 198,182 C172,192 128,192 102,182 C76,174 76,126 102,118 Z",
    "M108,124 C104,94 134,80 156,76 C170,73 178,64 174,50 C196,62 198,98 176,114 C160,126 128,130 108,124 Z",
]
TIER_LIGHTS = [
    '<ellipse cx="70" cy="258" rx="14" ry="7" transform="rotate(-12 70 258)" fill="LIGHT" stroke="none"/>',
    '<ellipse cx="92" cy="192" rx="12" ry="6" transform="rotate(-12 92 192)" fill="LIGHT" stroke="none"/>',
    '<ellipse cx="114" cy="136" rx="10" ry="5" transform="rotate(-14 114 136)" fill="LIGHT" stroke="none"/>',
    '<ellipse cx="138" cy="96" rx="9" ry="4" transform="rotate(-24 138 96)" fill="LIGHT" stroke="none"/>',
]
# Where pieces of fruit show in the swirl: x, y, turn.
FRUIT_SPOTS = [(84, 274, -15), (150, 286, 10), (216, 272, 20), (104, 214, -10), (194, 218, 15), (150, 156, 0), (246, 262, 30)]


def fruit_piece(fruit):
    """One small piece of fruit in the soft-serve, around the origin."""
    if fruit == 1:   # strawberry
        return ('<path d="M0,12 C-10,6 -13,-6 -8,-10 C-4,-13 4,-13 8,-10 C13,-6 10,6 0,12 Z" fill="#f2546b" stroke-width="3"/>'
                '<circle cx="-3" cy="-3" r="1.6" fill="#ffe27a" stroke="none"/><circle cx="4" cy="0" r="1.6" fill="#ffe27a" stroke="none"/>'
                '<circle cx="-1" cy="5" r="1.6" fill="#ffe27a" stroke="none"/>')
    if fruit == 2:   # pear
        return ('<rect x="-9" y="-9" width="18" height="18" rx="4" fill="#e9f0a2" stroke-width="3"/>'
                '<path d="M-6,6 H6 V-6" fill="none" stroke="#c2cf63" stroke-width="3"/>')
    if fruit == 3:   # mango
        return ('<rect x="-9" y="-9" width="18" height="18" rx="4" fill="#ffb347" stroke-width="3"/>'
                '<path d="M-6,6 H6 V-6" fill="none" stroke="#f08c2a" stroke-width="3"/>')
    if fruit == 4:   # kiwi
        seeds = "".join(f'<circle cx="{6.5 * math.cos(a * math.pi / 4):.1f}" cy="{6.5 * math.sin(a * math.pi / 4):.1f}" r="1.3" fill="{INK}" stroke="none"/>'
                        for a in range(8))
        return ('<circle r="12" fill="#8fd15a" stroke-width="3"/><circle r="8.5" fill="#c8ec8e" stroke="none"/>'
                f'{seeds}<circle r="3.5" fill="#f4fbe2" stroke="none"/>')
    # blueberry
    return ('<circle r="10" fill="#5468c8" stroke-width="3"/><circle cx="-3" cy="-4" r="2.6" fill="#9aa8ee" stroke="none"/>'
            '<path d="M-3,7 L0,4 L3,7" fill="none" stroke="#2f3d8a" stroke-width="2"/>')


FRUIT_NAMES = artlib.FRUIT_ENGLISH


def softserve_picture(flavour, fruit):
    base, shade, light = FLAVOUR_COLOURS[flavour]
    body = ""
    for path, light_shape in zip(TIERS, TIER_LIGHTS):
        body += "    " + shaded(path, base, shade, light, light_shape) + "\n"
    for x, y, turn in FRUIT_SPOTS:
        body += "    " + place(x, y, fruit_piece(fruit), rotate=turn) + "\n"
    return svg(W, H, f"soft-serve, {FLAVOUR_NAMES[flavour]} with {FRUIT_NAMES[fruit]}", body)

# ---------------------------------------------------------------- chocolate


def chocolate_colours(flavour):
    """Dark chocolate, or white chocolate on the chocolate soft-serve, so it always shows."""
    if flavour == 3:
        return ("#fff8ec", "#e9d6b8", "#ffffff")
    return ("#6b3e26", "#4f2d1b", "#9a6446")


def drizzle(colour, paths):
    out = ""
    for d in paths:
        out += f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="15"/>'
        out += f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="8"/>'
    return out


DRIZZLE = ["M64,200 Q98,172 120,214 Q146,176 172,218 Q200,176 236,204",
           "M40,262 Q82,236 110,288 Q146,240 182,290 Q214,240 258,262",
           "M96,146 Q124,128 146,160 Q170,126 204,146"]


def choc_stick(colour, shade):
    return (f'<rect x="-7" y="-118" width="14" height="32" rx="6" fill="#e8a95b" stroke-width="4"/>'
            f'<rect x="-8" y="-90" width="16" height="92" rx="7" fill="{colour}" stroke-width="4"/>'
            f'<path d="M3,-84 V-6" stroke="{shade}" stroke-width="4"/>')


CHIP = "M0,-9 C4,-3 8,2 6,6 C4,9 -4,9 -6,6 C-8,2 -4,-3 0,-9 Z"
CHIP_SPOTS = [(78, 262, -10), (124, 292, 20), (178, 280, -25), (230, 258, 15), (96, 206, 30), (150, 226, -5),
              (206, 204, 10), (124, 156, -20), (180, 150, 25)]


def choc_heart(colour, shade, light):
    big = "M0,26 C-40,2 -40,-32 -17,-32 C-6,-32 0,-24 0,-16 C0,-24 6,-32 17,-32 C40,-32 40,2 0,26 Z"
    return (f'<path d="{big}" fill="{shade}" stroke="none"/>'
            f'<path d="{big}" fill="{colour}" stroke="none" transform="translate(-2 -3) scale(0.94)"/>'
            f'<ellipse cx="-16" cy="-18" rx="6" ry="4" transform="rotate(-30 -16 -18)" fill="{light}" stroke="none"/>'
            f'<path d="{big}" fill="none" stroke-width="5"/>')


def chocolate_pieces(flavour, item):
    colour, shade, light = chocolate_colours(flavour)
    if item == 1:
        return drizzle(colour, DRIZZLE)
    if item == 2:
        return place(124, 160, choc_stick(colour, shade), rotate=-16) + place(178, 154, choc_stick(colour, shade), rotate=12)
    if item == 3:
        return "".join(place(x, y, f'<path d="{CHIP}" fill="{colour}" stroke-width="3"/>', rotate=t, scale=1.2)
                       for x, y, t in CHIP_SPOTS)
    return (place(194, 112, choc_heart(colour, shade, light), rotate=16)
            + place(104, 168, f'<path d="M-10,0 C-6,-8 6,-8 10,0" fill="none" stroke="{colour}" stroke-width="6"/>', rotate=-20)
            + place(124, 206, f'<path d="M-10,0 C-6,-8 6,-8 10,0" fill="none" stroke="{colour}" stroke-width="6"/>', rotate=15))


CHOCOLATE_NAMES = {1: "sauce drizzled over", 2: "two chocolate sticks", 3: "chocolate chips", 4: "a chocolate heart"}


def chocolate_picture(flavour, item):
    kind = "white" if flavour == 3 else "dark"
    body = "    " + chocolate_pieces(flavour, item) + "\n"
    return svg(W, H, f"{CHOCOLATE_NAMES[item]}, {kind} chocolate for the {FLAVOUR_NAMES[flavour]} soft-serve", body)

# ---------------------------------------------------------------- fruit decorations


def cherry():
    return ('<path d="M2,-16 C4,-30 12,-40 24,-46" fill="none" stroke-width="5"/>'
            '<path d="M14,-38 C22,-50 36,-50 40,-42 C32,-34 22,-34 14,-38 Z" fill="#6cc79a" stroke-width="4"/>'
            '<circle r="21" fill="#c22a3c" stroke="none"/><circle cx="-2" cy="-3" r="19" fill="#e8425a" stroke="none"/>'
            '<ellipse cx="-9" cy="-9" rx="6" ry="4" transform="rotate(-35 -9 -9)" fill="#ff9aae" stroke="none"/>'
            '<circle r="21" fill="none" stroke-width="5"/>')


def strawberry():
    body = "M0,30 C-18,22 -26,0 -22,-12 C-18,-22 -6,-22 0,-18 C6,-22 18,-22 22,-12 C26,0 18,22 0,30 Z"
    seeds = "".join(f'<ellipse cx="{x}" cy="{y}" rx="1.6" ry="2.6" fill="#ffe27a" stroke="none"/>'
                    for x, y in [(-10, -6), (2, -8), (12, -4), (-6, 6), (6, 8), (0, 18), (-14, 4), (14, 6)])
    return (f'<path d="{body}" fill="#d43d56" stroke="none"/>'
            f'<path d="{body}" fill="#f2546b" stroke="none" transform="translate(-2 -2) scale(0.93)"/>{seeds}'
            f'<path d="{body}" fill="none" stroke-width="5"/>'
            '<path d="M0,-18 L-14,-24 L-8,-30 L0,-26 L8,-30 L14,-24 Z" fill="#6cc79a" stroke-width="4"/>')


def kiwi_slice(r):
    seeds = "".join(f'<ellipse cx="{r * 0.55 * math.cos(a * math.pi / 6):.1f}" cy="{r * 0.55 * math.sin(a * math.pi / 6):.1f}" '
                    f'rx="1.6" ry="3" transform="rotate({a * 30 + 90} {r * 0.55 * math.cos(a * math.pi / 6):.1f} {r * 0.55 * math.sin(a * math.pi / 6):.1f})" fill="{INK}" stroke="none"/>'
                    for a in range(12))
    return (f'<circle r="{r}" fill="#9b6b3d" stroke="none"/><circle r="{r - 4}" fill="#8fd15a" stroke="none"/>'
            f'<circle r="{r * 0.7:.1f}" fill="#b7e57f" stroke="none"/>{seeds}<circle r="{r * 0.28:.1f}" fill="#f4fbe2" stroke="none"/>'
            f'<circle r="{r}" fill="none" stroke-width="5"/>')


def blueberries():
    out = '<path d="M-4,-14 C6,-34 26,-34 32,-26 C20,-16 8,-14 -4,-14 Z" fill="#6cc79a" stroke-width="4"/>'
    for x, y in [(-14, 4), (4, 8), (20, 0), (-4, -8), (12, -12)]:
        out += (f'<g transform="translate({x} {y})"><circle r="11" fill="#5468c8" stroke-width="4"/>'
                '<circle cx="-3" cy="-4" r="3" fill="#9aa8ee" stroke="none"/></g>')
    return out


def fruit_decoration(item):
    if item == 1:
        return place(162, 56, cherry())
    if item == 2:
        return place(66, 212, strawberry(), rotate=-24) + place(236, 208, strawberry(), rotate=22)
    if item == 3:
        return place(102, 132, kiwi_slice(26), rotate=-10) + place(204, 140, kiwi_slice(23), rotate=10)
    return place(70, 262, blueberries(), rotate=-8) + place(222, 256, blueberries(), rotate=10, scale=0.9)


FRUIT_DECORATION_NAMES = {1: "a cherry on top", 2: "two strawberries", 3: "two kiwi slices", 4: "blueberries with mint"}


def fruit_decoration_picture(item):
    return svg(W, H, f"fruit decoration {item}: {FRUIT_DECORATION_NAMES[item]}", "    " + fruit_decoration(item) + "\n")

# ---------------------------------------------------------------- sweets

SWEET_COLOURS = ["#ff8fab", "#a9d8ff", "#ffe27a", "#9be3c7", "#ffffff", "#c9a4f0"]


def spots_on_swirl(count, seed, margin=10):
    """Points spread over the soft-serve, inside its tiers."""
    rng = random.Random(seed)
    boxes = [(52, 240, 248, 296), (80, 178, 220, 240), (104, 122, 196, 180)]
    spots = []
    while len(spots) < count:
        x0, y0, x1, y1 = boxes[len(spots) % 3]
        x, y = rng.uniform(x0 + margin, x1 - margin), rng.uniform(y0 + margin / 2, y1 - margin / 2)
        if all((x - a) ** 2 + (y - b) ** 2 > 22 ** 2 for a, b, _ in spots):
            spots.append((x, y, rng.uniform(0, 180)))
        if rng.random() < 0.001:
            break
    return spots


def sprinkle(colour):
    return f'<rect x="-7" y="-2.8" width="14" height="5.6" rx="2.8" fill="{colour}" stroke-width="2.5"/>'


def button(colour):
    return (f'<circle r="10" fill="{colour}" stroke-width="3.5"/>'
            '<ellipse cx="-3" cy="-4" rx="3.5" ry="2.2" fill="#ffffff" stroke="none" opacity="0.8"/>')


def candy_star(colour):
    return (f'<path d="{star_path(14, 6.5)}" fill="{colour}" stroke-width="3.5"/>'
            '<circle cx="-3" cy="-3" r="2" fill="#ffffff" stroke="none"/>')


def lollipop():
    rings = ""
    for i, r in enumerate([30, 22, 14, 6]):
        rings += f'<circle r="{r}" fill="{"#ff8fab" if i % 2 == 0 else "#ffffff"}" stroke="none"/>'
    return ('<path d="M-4,26 L-30,96" stroke-width="14"/><path d="M-4,26 L-30,96" stroke="#ffffff" stroke-width="6"/>'
            f'{rings}<path d="M0,0 C8,-4 10,-14 4,-20 C-6,-28 -22,-20 -24,-4 C-26,14 -8,28 10,24" fill="none" stroke="#e8708f" stroke-width="5"/>'
            '<circle r="32" fill="none" stroke-width="5"/>'
            '<ellipse cx="-14" cy="-16" rx="6" ry="3.5" transform="rotate(-40 -14 -16)" fill="#ffffff" stroke="none"/>')


def sweets_decoration(item):
    if item == 1:
        return "".join(place(x, y, sprinkle(SWEET_COLOURS[i % len(SWEET_COLOURS)]), rotate=t)
                       for i, (x, y, t) in enumerate(spots_on_swirl(30, 11)))
    if item == 2:
        return "".join(place(x, y, button(SWEET_COLOURS[i % 4])) for i, (x, y, _) in enumerate(spots_on_swirl(10, 5, 16)))
    if item == 3:
        return "".join(place(x, y, candy_star(["#ffe27a", "#ff8fab", "#a9d8ff"][i % 3]), rotate=t / 6)
                       for i, (x, y, t) in enumerate(spots_on_swirl(7, 3, 18)))
    return place(244, 122, lollipop(), rotate=8)


SWEETS_NAMES = {1: "rainbow sprinkles", 2: "candy buttons", 3: "star candies", 4: "a lollipop"}


def sweets_picture(item):
    return svg(W, H, f"sweets decoration {item}: {SWEETS_NAMES[item]}", "    " + sweets_decoration(item) + "\n")

# ---------------------------------------------------------------- item icons


def tile(inner, comment):
    """A round tile that a finger can find, with the decoration in the middle."""
    body = ('    <circle cx="60" cy="60" r="53" fill="#f3e3cc" stroke="none"/>\n'
            '    <circle cx="57" cy="56" r="50" fill="#fffaf0" stroke="none"/>\n'
            f'    {inner}\n'
            '    <circle cx="60" cy="60" r="53" fill="none" stroke-width="5"/>\n')
    return svg(120, 120, comment, body)


def sauce_bottle():
    colour = "#6b3e26"
    return ('<path d="M-6,-44 L6,-44 L4,-30 H-4 Z" fill="#ffffff" stroke-width="4"/>'
            '<rect x="-16" y="-32" width="32" height="12" rx="4" fill="#ff8fab" stroke-width="4"/>'
            f'<path d="M-20,-20 H20 Q26,-20 26,-12 V30 Q26,38 18,38 H-18 Q-26,38 -26,30 V-12 Q-26,-20 -20,-20 Z" fill="{colour}" stroke-width="5"/>'
            '<rect x="-18" y="-6" width="36" height="22" rx="6" fill="#fff4e0" stroke-width="3"/>'
            f'<path d="M-10,6 Q-4,-2 0,6 Q4,-2 10,6" fill="none" stroke="{colour}" stroke-width="4"/>'
            '<rect x="-18" y="-16" width="6" height="44" rx="3" fill="#9a6446" stroke="none"/>')


def icon(category, item):
    if category == "qiaokeli":
        colour, shade, light = chocolate_colours(1)
        inner = {1: place(60, 62, sauce_bottle()),
                 2: place(50, 98, choc_stick(colour, shade), rotate=-14, scale=0.66) + place(70, 98, choc_stick(colour, shade), rotate=14, scale=0.66),
                 3: "".join(place(x, y, f'<path d="{CHIP}" fill="{colour}" stroke-width="3"/>', rotate=t, scale=2.0)
                            for x, y, t in [(42, 50, -10), (76, 46, 15), (58, 80, 5)]),
                 4: place(60, 64, choc_heart(colour, shade, light), rotate=10, scale=1.05)}[item]
        return tile(inner, f"chocolate item {item}: {CHOCOLATE_NAMES[item]}")
    if category == "shuiguo":
        inner = {1: place(56, 78, cherry(), scale=1.05),
                 2: place(60, 64, strawberry(), rotate=-10, scale=1.2),
                 3: place(60, 60, kiwi_slice(34)),
                 4: place(58, 66, blueberries(), scale=1.35)}[item]
        return tile(inner, f"fruit item {item}: {FRUIT_DECORATION_NAMES[item]}")
    if item == 1:
        inner = "".join(place(36 + (i % 4) * 16, 38 + (i // 4) * 16 + (i % 2) * 6, sprinkle(SWEET_COLOURS[i % 6]), rotate=(i * 47) % 180, scale=1.3)
                        for i, _ in enumerate(range(12)))
    elif item == 2:
        inner = "".join(place(x, y, button(SWEET_COLOURS[i]), scale=1.6) for i, (x, y) in enumerate([(42, 46), (78, 46), (42, 80), (78, 80)]))
    elif item == 3:
        inner = place(60, 62, candy_star("#ffe27a"), scale=2.6)
    else:
        inner = place(66, 44, lollipop(), rotate=20, scale=0.64)
    return tile(inner, f"sweets item {item}: {SWEETS_NAMES[item]}")

# ---------------------------------------------------------------- category buttons


def chocolate_bar():
    squares = "".join(f'<rect x="{x}" y="{y}" width="16" height="14" rx="3" fill="#8a5536" stroke="#4f2d1b" stroke-width="2.5"/>'
                      for x in (-22, -2) for y in (-34, -16))
    return ('<g transform="rotate(-14)">'
            '<rect x="-28" y="-42" width="56" height="84" rx="8" fill="#6b3e26" stroke-width="5"/>'
            f'{squares}'
            '<path d="M-31,-2 H31 V38 Q31,46 23,46 H-23 Q-31,46 -31,38 Z" fill="#ff8fab" stroke-width="5"/>'
            '<path d="M-31,8 H31" stroke="#e8708f" stroke-width="4"/>'
            f'<path d="{HEART}" fill="#ffffff" stroke="none" transform="translate(0 26) scale(0.9)"/>'
            '</g>')


def wrapped_candy():
    return ('<g transform="rotate(-20)">'
            '<path d="M-22,0 L-50,-20 Q-54,0 -50,20 Z" fill="#a9d8ff" stroke-width="5"/>'
            '<path d="M22,0 L50,-20 Q54,0 50,20 Z" fill="#a9d8ff" stroke-width="5"/>'
            '<ellipse rx="28" ry="24" fill="#ff8fab" stroke-width="5"/>'
            '<path d="M-14,-18 Q-2,0 -14,18 M2,-22 Q14,0 2,22" fill="none" stroke="#ffffff" stroke-width="6"/>'
            '<ellipse cx="-10" cy="-12" rx="6" ry="3.5" transform="rotate(-30 -10 -12)" fill="#ffc6d4" stroke="none"/>'
            '</g>')


CATEGORY_BUTTONS = {
    # disc, its shade, the drawing
    "qiaokeli": ("#a9d8ff", "#82bfee", lambda: place(66, 66, chocolate_bar(), scale=0.95), "a chocolate bar"),
    "shuiguo": ("#9be3c7", "#74c9a8", lambda: place(66, 70, strawberry(), rotate=-8, scale=1.45), "a strawberry"),
    "tangguo": ("#ffe27a", "#f0c850", lambda: place(66, 66, wrapped_candy(), scale=0.95), "a wrapped sweet"),
}


def category_button(category):
    disc, shade, drawing, what = CATEGORY_BUTTONS[category]
    body = (f'    <circle cx="66" cy="68" r="60" fill="{shade}" stroke="none"/>\n'
            f'    <circle cx="63" cy="64" r="57" fill="{disc}" stroke="none"/>\n'
            '    <ellipse cx="38" cy="34" rx="16" ry="9" transform="rotate(-35 38 34)" fill="#ffffff" opacity="0.55" stroke="none"/>\n'
            f'    {drawing()}\n'
            '    <circle cx="66" cy="66" r="60" fill="none" stroke-width="6"/>\n')
    return svg(132, 132, f"the {category} category button: {what}", body)

# ---------------------------------------------------------------- writing


def write(rel, picture):
    picture.write(rel)


def main():
    for cone in range(1, CONES + 1):
        write(f"5/2/danting{cone}.svg", cone_picture(cone))
        for sleeve in range(1, SLEEVES + 1):
            write(f"5/2/baozhuang{cone}_{sleeve}.svg", sleeve_picture(cone, sleeve))
    for flavour in range(1, FLAVOURS + 1):
        for fruit in range(1, FRUITS + 1):
            write(f"5/2/naiyou{flavour}_{fruit}.svg", softserve_picture(flavour, fruit))
        for item in range(1, DECORATIONS + 1):
            write(f"5/1/qiaokeli{flavour}_{item}.svg", chocolate_picture(flavour, item))
    for item in range(1, DECORATIONS + 1):
        write(f"5/1/shuiguo{item}.svg", fruit_decoration_picture(item))
        write(f"5/1/tangguo{item}.svg", sweets_picture(item))
        for category in artlib.DRESS_CATEGORIES:
            write(f"5/1/{category}_ui{item}.svg", icon(category, item))
    for category in artlib.DRESS_CATEGORIES:
        write(f"5/1/btn_{category}.svg", category_button(category))


if __name__ == "__main__":
    main()
