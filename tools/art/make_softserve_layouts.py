#!/usr/bin/env python3
"""Writes the soft-serve step's layout documents under assets/layouts/.

The step has many repeated pieces (five fruits with their parts and dashed lines, a slice
group per fruit, four flavours) and animations whose spouts must meet the machine's
opening, so the layouts are written from the numbers here and in softserve_geometry.py
rather than by hand. Run `make art` after moving anything; preview the result with
cone-kitchen-preview.
"""
import math

import artlib
from softserve_geometry import (CREAM_REST, CUT1_X, CUT2_X, DASH_YS, FLAVOURS, FRUIT_CANVAS, FRUITS, PIECE_GAP,
                                PIECE_MARGIN, PIECES, SLICES)

OUT = artlib.Output(__file__)
DESIGN = artlib.DESIGN


def sprite(name, picture, x, y, **more):
    return artlib.sprite(name, picture, (x, y), **more)


def group(name, x, y, children, **more):
    return artlib.group(name, (x, y), children, **more)


def document(children, comment, timeline=None):
    return artlib.document(children, comment, timeline, DESIGN)


write = OUT.layout


# --- the parlour ------------------------------------------------------------------------

def background():
    """Laid out of small repeating pictures, so arriving loads little. Fitted to cover the
    window, the background never shows more than the design area."""
    wall = [sprite("qiang", "4/bg/qiang.png", 40 + 80 * k, 480) for k in range(-1, 14)]  # down under the counter
    awning = [sprite("peng", "4/bg/peng.png", 100 + 200 * k, 635) for k in range(-1, 6)]
    counter = [sprite("taimian", "4/bg/taimian.png", 100 + 200 * k, 128) for k in range(-1, 6)]
    streaks = [sprite("wenli", "4/bg/wenli.png", x, y, scale=[w / 40, 1])
               for x, y, w in [(92, 230, 220), (752, 218, 260), (432, 150, 300), (942, 120, 200)]]
    # The menu board and the things on the shelf stay within x 59..965, all a 4:3 window
    # shows of the design area (the shelf's bare end may run past it), and right of the
    # machine.
    return document(wall + awning + counter + streaks + [
        sprite("heiban", "4/bg/heiban.png", 200, 415),
        sprite("jiazi", "4/bg/jiazi.png", 880, 467),
    ], "the parlour behind the machine: striped wall, awning, menu board, shelf and counter")


# --- the machine's front -----------------------------------------------------------------

def machine():
    cream = sprite("naiyou", "4/1/1_1.png", *CREAM_REST, z=-1)
    return document([
        sprite("zhuangshi", "4/zhuangshi.png", 880, 205),
        sprite("jiqi", "4/jiqi.png", 580, 360),
        sprite("dantong_big", "4/dantong_big.png", 580, 318),
        sprite("dantong", "4/1/tong1.png", 580, 268, children=[cream]),
        sprite("kaikou", "4/kaikou.png", 580, 612),
        sprite("kaiguan", "4/kaiguan.png", 742, 530, anchor=[0.5, 0.076]),
        sprite("naiyou", "4/naiyouji_ui.png", 480, 530),
        group("par", 580, 430, []),
        sprite("tongjia", "4/tongjia.png", 210, 200),
        sprite("dantongbtn", "3/1/dantong_ui1.png", 210, 292),
    ], "the soft-serve machine: lid, lever, flavour button, the cone's place under the spout, and the cone on its rack")


def popup():
    step = 125
    first = 512 - step * (len(FLAVOURS) - 1) / 2
    # A little below the popup's middle: the HUD's more-games button waits at the top left.
    flavours = [sprite("naiyou", f"4/1/xuanze{n}.png", first + step * i, 392, tag=n, scale=0.9)
                for i, n in enumerate(FLAVOURS)]
    return document([sprite("bg", "4/xuanze_bg.png", 512, 350)] + flavours + [sprite("yes", "4/yes.png", 512, 205)],
                    "the flavour popup: one choice per flavour, tagged by its number, and the tick")


# --- the mix view ----------------------------------------------------------------------

KOU = (512, 322)
SLICE_STARTS = [(-110, 150, -12), (0, 170, 8), (110, 148, 20)]


def mix_view():
    slices = []
    for name, number, _ in FRUITS:
        pieces = [sprite("pian", f"4/2/pian{number}.png", x, y, rotation=r) for x, y, r in SLICE_STARTS[:SLICES]]
        slices.append(group(name, 0, 0, pieces, tag=number))
    top = [sprite("tai", "4/fushi/tai.png", 512 + 400 * k, 314.5) for k in range(-2, 3)]  # 20:9 wide
    return document(top + [
        sprite("luoding", "4/fushi/luoding.png", 102, 380), sprite("luoding", "4/fushi/luoding.png", 102, 260),
        sprite("luoding", "4/fushi/luoding.png", 922, 380), sprite("luoding", "4/fushi/luoding.png", 922, 260),
        sprite("niu", "4/fushi/niu1.png", 12, 320), sprite("niu", "4/fushi/niu2.png", 1012, 320),
        sprite("jiqi", "4/fushi/kou_bian.png", 512, 330),
        group("kou", *KOU, [
            sprite("shui", "4/fushi/kou_shui.png", 0, 0),
            sprite("niunai", "4/fushi/kou_niunai.png", 0, 2),
            sprite("yan", "4/fushi/kou_yan.png", 0, 6),
        ]),
        group("shuiguo", *KOU, slices),
        sprite("yan", "4/fushi5.png", 300, 560),
        sprite("shui", "4/fushi2.png", 512, 575),
        sprite("niunai", "4/fushi7.png", 724, 560),
    ], "the machine opened from above: the opening with what has been poured in, the slice groups by fruit "
       "number, and the three pour places")


def shelf(tools):
    return document([group("tool", 0, 0, [group("tool1", 0, 0, [
        sprite("bg", "select/tiao.png", 512, 172, anchor=[0.5, 1])] + tools)])],
        "a tool panel: the shelf and its tools in tool/tool1")


def mix_panel():
    tools = []
    for tag, (name, picture, x, y, shadow) in enumerate([("yan", "4/tool/yan.png", 160, 92, 0.8),
                                                          ("shui", "4/tool/shui.png", 300, 98, 1.0),
                                                          ("niunai", "4/tool/niunai.png", 440, 98, 0.85)], start=1):
        tools += [sprite("yingzi", "select/yingzi.png", x, 36, tag=tag, scale=[shadow, 0.75]),
                  sprite(name, picture, x, y, tag=tag)]
    tools += [sprite("shuiguopan", "4/shuiguopan.png", 680, 92, tag=4), sprite("back", "4/back.png", 880, 90, tag=5)]
    return shelf(tools)


# --- pour animations -------------------------------------------------------------------

def turned(local, degrees):
    """Where a point relative to a sprite's centre ends up once the sprite turns clockwise."""
    a = math.radians(degrees)
    x, y = local
    return x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a)


def key(frame, value, ease=None):
    k = {"frame": frame, "value": value}
    if ease:
        k["ease"] = ease
    return k


def pour_liquid(name, picture, stream, home, tipped, degrees, spout):
    sx, sy = turned(spout, degrees)
    mouth = [round(tipped[0] + sx), round(tipped[1] + sy + 4)]
    timeline = {"duration": 120, "tracks": [
        {"node": name, "property": "position",
         "keys": [key(0, home, "easeInOut"), key(12, tipped), key(100, tipped, "easeInOut"), key(112, home)]},
        {"node": name, "property": "rotation",
         "keys": [key(0, 0, "easeInOut"), key(12, degrees), key(100, degrees, "easeInOut"), key(112, 0)]},
        {"node": name, "property": "opacity", "keys": [key(106, 255), key(120, 0)]},
        {"node": "liu", "property": "visible", "keys": [key(15, True), key(80, False)]},
        {"node": "liu", "property": "scale", "keys": [key(15, [1, 0]), key(24, [1, 1]), key(72, [1, 1]), key(80, [1, 0.1])]},
    ]}
    return document([
        sprite("liu", stream, *mouth, anchor=[0.5, 1], visible=False),
        sprite(name, picture, *home),
    ], f"pouring {name}: the package tips over the opening and its stream runs for a second", timeline)


def pour_salt():
    holes = [group("kong", x, y, []) for x, y in [(35, 128), (55, 134), (75, 128)]]
    home, tipped, down = [300, 560], [436, 462], 150
    shakes = [6, 31, 57, 81]  # the frames of the four sprinkles
    rotation = [key(0, 0, "easeInOut")]
    for f in shakes:
        rotation += [key(f, down), key(f + 4, down + 14), key(f + 10, down)]
    rotation += [key(100, down, "easeInOut"), key(112, 0)]
    timeline = {"duration": 120, "tracks": [
        {"node": "yan", "property": "position",
         "keys": [key(0, home, "easeInOut"), key(6, tipped), key(100, tipped, "easeInOut"), key(112, home)]},
        {"node": "yan", "property": "rotation", "keys": rotation},
        {"node": "yan", "property": "opacity", "keys": [key(106, 255), key(120, 0)]},
    ]}
    return document([sprite("yan", "4/fushi5.png", *home, children=holes)],
                    "shaking salt: the shaker turns over the opening and is shaken four times; grains fall from "
                    "each of its holes (the children of \"yan\")", timeline)


# --- the fruit view --------------------------------------------------------------------

# The board and its fruit sit right of the middle, clear of the HUD's top-left corner.
BOARD_AT = (530, 400)
FRUIT_AT = (494, 405)


def fruit_node(name, number):
    half = FRUIT_CANVAS / 2

    def line(line_name, x):
        dashes = [sprite("xu", "4/2/xuxian_tou.png" if i == 0 else "4/2/xuxian.png", 0, y) for i, y in enumerate(DASH_YS)]
        return group(line_name, x, 0, dashes)

    # A piece's picture covers only its columns of the fruit: it sits off the fruit's
    # centre by the middle of those columns, plus how far the cuts have pushed it.
    pushed = {"icon1_1": -PIECE_GAP, "icon1_2": PIECE_GAP, "icon2_2": PIECE_GAP, "icon2_3": PIECE_GAP + 14}

    def piece(part):
        x0, x1 = PIECES[part]
        left, right = max(0, x0 - PIECE_MARGIN), min(FRUIT_CANVAS, x1 + PIECE_MARGIN)
        return sprite(part, f"4/2/{name}{part[4:]}.png", (left + right) / 2 - half + pushed[part], 0)

    return group(name, *FRUIT_AT, [sprite("icon", f"4/2/{name}.png", 0, 0)] + [piece(p) for p in PIECES] + [
        line("xuxian1", CUT1_X - half),
        line("xuxian2", CUT2_X - half + PIECE_GAP),
    ], tag=number)


def fruit_view():
    return document([sprite("anban", "4/2/anban.png", *BOARD_AT)] + [fruit_node(n, t) for n, t, _ in FRUITS],
                    "the cutting board and the five fruits, each with its pieces and its two dashed lines "
                    "(dashes in cutting order, from the top)")


def fruit_panel():
    tools = []
    for i, (name, number, _) in enumerate(FRUITS):
        x = 110 + 125 * i
        tools += [sprite("yingzi", "select/yingzi.png", x, 30, tag=number, scale=[0.9, 0.7]),
                  sprite(name, f"4/2/tool/{name}.png", x, 86, tag=number)]
    tools.append(sprite("dao", "4/2/dao.png", 830, 90, tag=6))
    return shelf(tools)


def main():
    write("makeicecream_bg.csb", background())
    write("makeicecream.csb", machine())
    write("makeicecream_selectnaiyou.csb", popup())
    write("makeicecream_fushi.csb", mix_view())
    write("makeicecream_fushi_ui.csb", mix_panel())
    write("makeicecream_fushi_yan_animate.csb", pour_salt())
    write("makeicecream_fushi_shui_animate.csb",
          pour_liquid("shui", "4/fushi2.png", "4/fushi/shui_liu.png", [512, 575], [440, 520], 100, (67, 69)))
    write("makeicecream_fushi_niunai_animate.csb",
          pour_liquid("niunai", "4/fushi7.png", "4/fushi/niunai_liu.png", [724, 560], [590, 510], -100, (-56, 55)))
    write("makeicecream_shuiguo.csb", fruit_view())
    write("makeicecream_shuiguo_ui.csb", fruit_panel())


if __name__ == "__main__":
    main()
