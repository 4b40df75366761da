#!/usr/bin/env python3
"""Writes the batter step's layout documents: the kitchen, the counter with the bowl,
the tool shelf, and the one-shot animations of pouring, knocking and cracking the egg
and whisking.

The animations play on the counter in its own coordinates, so they start where the
counter's spots stand and end in the bowl; one table of places below keeps them in
step. Run `make art` after changing a place or a picture size; commit what it writes.
"""
import math
import re

import artlib
from artlib import ART

OUT = artlib.Output(__file__)
DESIGN = artlib.DESIGN

# --- the counter ---------------------------------------------------------------------
BOWL = (512, 300)       # centre of "wan" (300 x 200)
BOWL_MOUTH_Y = 354      # centre of the bowl's opening
SURFACE_Y = 350         # where poured things land
MAT_Y = 238             # the mats the packages stand on
EGG_SPOT = (470, 446)   # the knocked egg, over the bowl
# counter spot: (picture, x) — each stands on its mat; the left ones keep clear of the
# HUD's column (its more-games button stands at the left edge, x under about 110)
SPOTS = {
    "mianfen": ("2/mianfen.png", 150),
    "suda": ("select/suda.png", 252),
    "tang": ("select/tang.png", 348),
    "shui": ("select/shui.png", 738),
    "niunai": ("select/niunai.png", 845),
    "jiaoban": ("2/jiaoban.png", 948),
}
GHOST_OPACITY = 90      # the empty places, like the selection step's outlines
SPLASHES = [(215, 380), (340, 205), (690, 202), (815, 385)]
# content layers of the bowl, all drawn at one place over its opening
BOWL_LAYERS = ["mianfen", "suda", "tang", "jidan1", "jidan2", "shui", "niunai", "mianhu"]
BOWL_LAYER_AT = (150, 166)

# --- the shelf -------------------------------------------------------------------------
SHELF_TOP = 172
TOOLS = [  # (name, picture, has a shadow)
    ("mianfen", "2/tool/mianfen.png", True),
    ("suda", "select/tool/suda.png", True),
    ("tang", "select/tool/tang.png", True),
    ("jidan1", "select/tool/jidan1.png", True),
    ("jidan2", "select/tool/jidan2.png", True),
    ("shui", "select/tool/shui.png", True),
    ("niunai", "select/tool/niunai.png", True),
    ("jiaoban", "2/tool/jiaoban.png", False),
    ("maojin", "2/tool/maojin.png", False),
]
TOOL_X0, TOOL_STEP, TOOL_FOOT = 70, 110, 30


def picture_size(picture: str):
    return artlib.svg_size((ART / picture).with_suffix(".svg").read_text())


def sprite(name, picture, position, **extra):
    return artlib.sprite(name, picture, [round(v, 1) for v in position], **extra)


def standing(picture, x):
    return (x, MAT_Y + picture_size(picture)[1] / 2)


def document(children, timeline=None, comment=None):
    return artlib.document(children, comment, timeline, DESIGN)


write = OUT.layout


def background():
    write("makebatter_bg.csb", document([sprite("bg", "select/bg.png", (512, 340))],
                                        comment="the kitchen, the same room as the selection step"))


def ghost_picture(name, picture):
    """The empty place's picture: a copy of the item's own drawing under "2/ying/", so the
    empty places are pictures of their own and never count as the item itself."""
    svg = (ART / picture).with_suffix(".svg").read_text()
    head = re.search(r"<svg[^>]*>", svg).group(0)
    note = f"\n  <!-- the empty place of '{name}': a copy of {picture[:-4]}.svg, made by {OUT.name} -->"
    OUT.art(f"2/ying/{name}.svg", svg.replace(head, head + note, 1))
    return f"2/ying/{name}.png"


def counter():
    children = []
    for name, (picture, x) in SPOTS.items():
        scale = 0.55 if name == "jiaoban" else 0.72
        children.append(sprite("dianzi", "select/dianzi.png", (x, MAT_Y), scale=scale))
    # a faint picture of each item on its own mat, so an empty place shows what goes there;
    # the item, once placed, covers it exactly
    for name, (picture, x) in SPOTS.items():
        ghost = ghost_picture(name, picture)
        children.append(sprite(f"ying_{name}", ghost, standing(picture, x), opacity=GHOST_OPACITY))
    for name, (picture, x) in SPOTS.items():
        children.append(sprite(name, picture, standing(picture, x)))
    layers = [sprite(layer, f"2/wan_{layer}.png", BOWL_LAYER_AT) for layer in BOWL_LAYERS]
    children.append(sprite("wan", "2/wan.png", BOWL, children=layers))
    children.append(sprite("jidan", "2/jidan.png", EGG_SPOT))
    children.append({"name": "jidan_animate", "position": [BOWL[0] - 150, BOWL[1] - 100], "size": [300, 260],
                     "comment": "where an egg is dropped: the bowl and the air above it"})
    children.append(sprite("jian", "2/jian.png", (BOWL[0], 420)))
    splashes = [sprite(f"zang{i}", f"2/zang{i}.png", at) for i, at in enumerate(SPLASHES, start=1)]
    children.append({"name": "zang", "children": splashes})
    write("makebatter.csb", document(children, comment="the counter: the spots, the bowl, the splashes"))


def shelf():
    pieces = [sprite("bg", "select/tiao.png", (512, SHELF_TOP), anchor=[0.5, 1])]
    for i, (name, picture, shadow) in enumerate(TOOLS):
        x = TOOL_X0 + i * TOOL_STEP
        w, h = picture_size(picture)
        tag = i + 1
        if shadow:
            pieces.append(sprite("yingzi", "select/yingzi.png", (x, 36), tag=tag,
                                 scale=[round(w / 100 * 0.9, 2), 0.75]))
        pieces.append(sprite(name, picture, (x, TOOL_FOOT + h / 2), tag=tag))
    tool = {"name": "tool", "children": [{"name": "tool1", "children": pieces}]}
    write("makebatter_ui.csb", document([tool], comment="the shelf of tools, in the order they are used"))


# --- timelines ---------------------------------------------------------------------------
class Timeline:
    def __init__(self, duration):
        self.duration = duration
        self.tracks = []

    def track(self, node, prop, *keys):
        """keys: (frame, value) or (frame, value, ease)."""
        out = []
        for k in keys:
            key = {"frame": k[0], "value": rounded(k[1])}
            if len(k) > 2:
                key["ease"] = k[2]
            out.append(key)
        self.tracks.append({"node": node, "property": prop, "keys": out})

    def json(self):
        return {"duration": self.duration, "tracks": self.tracks}


def rounded(v):
    if isinstance(v, (list, tuple)):
        return [round(x, 2) for x in v]
    if isinstance(v, float):
        return round(v, 2)
    return v


def rotate(offset, degrees):
    """A point turned clockwise (the engine's rotation) about the origin, y up."""
    t = math.radians(degrees)
    x, y = offset
    return (x * math.cos(t) + y * math.sin(t), -x * math.sin(t) + y * math.cos(t))


# package: (picture, spot, half width of its opening, height of the opening over its
# centre, tilt, where the stream leaves it)
POURS = {
    "mianfen": ("2/mianfen.png", 33, 60, 115, (470, 452)),
    "suda": ("select/suda.png", 36, 46, 110, (474, 452)),
    "tang": ("2/tang_kai.png", 34, 35, 115, (474, 450)),
    "shui": ("select/shui.png", 41, 59, -105, (548, 452)),
    "niunai": ("select/niunai.png", 27, 72, -110, (550, 452)),
}
STREAMS = {"mianfen": ("2/fenliu.png", 1.0), "suda": ("2/fenliu.png", 0.6),
           "shui": ("2/shuiliu.png", 1.0), "niunai": ("2/nailiu.png", 1.0)}
POUR_FRAMES = 108
STREAM_ON, STREAM_OFF = 28, 80
LID_OFF = 2


def tipped_centre(name):
    """Where the package's centre must be so that its lowest opening corner is the mouth."""
    _, half, top, tilt, mouth = POURS[name]
    corners = [rotate((sx * half, top), tilt) for sx in (-1, 1)]
    low = min(corners, key=lambda c: c[1])
    return (mouth[0] - low[0], mouth[1] - low[1])


def pour_animation(name):
    picture, _, _, tilt, mouth = POURS[name]
    spot = standing(SPOTS[name][0], SPOTS[name][1])
    first_picture = "select/tang.png" if name == "tang" else picture
    tl = Timeline(POUR_FRAMES)
    children = []
    over = tipped_centre(name)

    if name in STREAMS:
        stream, width = STREAMS[name]
        length = (mouth[1] - SURFACE_Y) / picture_size(stream)[1]
        children.append(sprite("liu", stream, mouth, anchor=[0.5, 1], scale=[width, 0.01], visible=False))
        tl.track("liu", "visible", (STREAM_ON, True), (STREAM_OFF + 10, False))
        tl.track("liu", "scale", (STREAM_ON, [width, 0.01]), (STREAM_ON + 8, [width, length]),
                 (STREAM_OFF, [width, length]), (STREAM_OFF + 10, [width, 0.01]))
        tl.track("liu", "position", (STREAM_OFF, mouth), (STREAM_OFF + 10, (mouth[0], SURFACE_Y)))
    if name in ("mianfen", "suda"):
        size = 1.0 if name == "mianfen" else 0.6
        for i in range(4):
            puff = f"fen{i + 1}"
            land = (mouth[0] + 14 + (i % 2) * 10, SURFACE_Y + 4)
            children.append(sprite(puff, "2/fen.png", land, opacity=0, scale=0.5 * size))
            keys_o, keys_s, keys_p = [], [], []
            start = STREAM_ON + 6 + i * 5
            while start + 18 <= STREAM_OFF + 10:
                drift = (land[0] + (22 if i % 2 else -22) * size, land[1] + 26 * size)
                keys_o += [(start, 0), (start + 4, 230), (start + 17, 0)]
                keys_s += [(start, 0.5 * size), (start + 17, 1.3 * size)]
                keys_p += [(start, land), (start + 17, drift)]
                start += 18
            tl.track(puff, "opacity", *keys_o)
            tl.track(puff, "scale", *keys_s)
            tl.track(puff, "position", *keys_p)
    if name == "tang":
        lid_at = (spot[0], spot[1] + 42)
        children.append(sprite("gai", "2/tanggai.png", lid_at, visible=False))
        # the lid pops off before the jar moves, then flies away
        tl.track("gai", "visible", (LID_OFF, True))
        tl.track("gai", "position", (LID_OFF, lid_at), (LID_OFF + 24, (lid_at[0] - 60, lid_at[1] + 150)))
        tl.track("gai", "rotation", (LID_OFF, 0), (LID_OFF + 24, -200))
        tl.track("gai", "opacity", (LID_OFF + 12, 255), (LID_OFF + 24, 0))
        for i in range(7):
            cube = f"kuai{i + 1}"
            start = STREAM_ON + 2 + i * 7
            land = (mouth[0] + 10 + (i * 13) % 40, SURFACE_Y + 2)
            children.append(sprite(cube, "2/tangkuai.png", mouth, visible=False))
            tl.track(cube, "visible", (start, True), (start + 12, False))
            tl.track(cube, "position", (start, mouth), (start + 11, land))
            tl.track(cube, "rotation", (start, 0), (start + 11, 160 + 30 * i))

    children.append(sprite("bao", first_picture, spot))
    rise = LID_OFF + 4 if name == "tang" else 0
    tl.track("bao", "position", (rise, spot, "easeInOut"), (20, over), (POUR_FRAMES, over))
    tl.track("bao", "rotation", (6, 0, "easeInOut"), (26, tilt), (84, tilt, "easeInOut"), (100, tilt * 0.4))
    tl.track("bao", "opacity", (92, 255), (106, 0))
    if name == "tang":
        tl.track("bao", "picture", (LID_OFF, picture))
    if name == "shui":
        tl.track("bao", "picture", (74, "2/shui_kong.png"))
    write(f"makebatter_{name}_animate.csb",
          document(children, tl.json(), comment=f"pouring the {name}: it rises over the bowl, tips over and empties"))


def knock_animation():
    tl = Timeline(62)
    egg = "select/tool/jidan1.png"
    children = [sprite("dan", egg, (420, 500), rotation=-35),
                sprite("xing", "2/qiao.png", (424, 396), visible=False)]
    tl.track("dan", "position", (0, (420, 500), "easeInOut"), (13, (446, 440), "easeInOut"),
             (27, (432, 486), "easeInOut"), (43, (446, 440), "easeInOut"), (62, EGG_SPOT))
    tl.track("dan", "rotation", (0, -35), (13, -20), (27, -40), (43, -20), (55, -5), (62, 0))
    tl.track("dan", "picture", (14, "2/dan_lie.png"), (44, "2/jidan.png"))
    tl.track("xing", "visible", (13, True))
    tl.track("xing", "opacity", (13, 255), (22, 0), (42, 0), (43, 255), (52, 0))
    tl.track("xing", "scale", (13, 0.3), (22, 1.1), (42, 1.1), (43, 0.3), (52, 1.1))
    write("makebatter_jidan_qiao_animate.csb",
          document(children, tl.json(), comment="the egg knocked twice on the bowl's rim"))


def crack_animation():
    tl = Timeline(45)
    land = (512, SURFACE_Y + 2)
    children = [sprite("huang", "2/danhuang.png", (472, 432), visible=False),
                sprite("xia", "2/dan_xia.png", EGG_SPOT),
                sprite("shang", "2/dan_shang.png", EGG_SPOT)]
    tl.track("shang", "position", (0, EGG_SPOT, "easeInOut"), (14, (440, 480)))
    tl.track("shang", "rotation", (0, 0, "easeInOut"), (14, -35))
    tl.track("shang", "opacity", (30, 255), (44, 0))
    tl.track("xia", "position", (0, EGG_SPOT, "easeInOut"), (14, (494, 436)))
    tl.track("xia", "rotation", (0, 0, "easeInOut"), (14, 50))
    tl.track("xia", "opacity", (30, 255), (44, 0))
    tl.track("huang", "visible", (4, True))
    tl.track("huang", "position", (4, (472, 432)), (26, land))
    tl.track("huang", "scale", (4, [0.8, 0.9]), (16, [0.75, 1.25]), (26, [1.2, 0.75]))
    tl.track("huang", "opacity", (26, 255), (32, 0))
    write("makebatter_jidan_animate.csb",
          document(children, tl.json(), comment="the cracked egg opens and drops into the bowl"))


def whisk_animation():
    tl = Timeline(30)
    mouth = (BOWL[0], BOWL_MOUTH_Y)
    children = [sprite("xuan", "2/xuanwo1.png", (mouth[0], mouth[1] + 2), opacity=210),
                sprite("jiaoban_dong", "2/jiaoban.png", (484, 440), rotation=-10)]
    tl.track("xuan", "picture", (0, "2/xuanwo1.png"), (15, "2/xuanwo2.png"))
    path = [(0, (484, 440), -10), (8, (512, 432), 0), (15, (540, 440), 10), (23, (512, 448), 0), (30, (484, 440), -10)]
    tl.track("jiaoban_dong", "position", *[(f, p, "easeInOut") for f, p, _ in path])
    tl.track("jiaoban_dong", "rotation", *[(f, r, "easeInOut") for f, _, r in path])
    write("makebatter_jiaoban_animate.csb",
          document(children, tl.json(), comment="the whisk going round the bowl, played in a loop"))


def main():
    background()
    counter()
    shelf()
    for name in POURS:
        pour_animation(name)
    knock_animation()
    crack_animation()
    whisk_animation()


if __name__ == "__main__":
    main()
