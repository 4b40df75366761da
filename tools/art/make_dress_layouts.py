#!/usr/bin/env python3
"""Writes the dress-up step's layouts: "dress.csb" (the ice cream on its stand, the board
and the three item panels), "dress_ui.csb" (the shelf with the three category buttons) and
"dress_bg.csb" (the parlour behind). The item panels are one grid of four tiles each, at the
same places, so only the open one can answer; each item's tag is its decoration number.
"""
import artlib
from artlib import document, sprite

OUT = artlib.Output(__file__)
SLOTS = ["dantong", "dantongzhi", "naiyou", "qiaokeli", "shuiguo", "tangguo"]  # drawing order
# Category name -> its item panel's name, and the items per category, as the game has them.
CATEGORIES = [(name, panel) for name, _, panel in artlib.TABLES["categories"]]
ITEMS = artlib.DRESS_ITEMS
# The 2 x 2 grid of item tiles on the board, in tag order.
ITEM_SPOTS = [(650, 455), (810, 455), (650, 285), (810, 285)]
CREAM = {"position": [330, 420], "scale": 0.9, "size": [300, 480]}
STAND = [330, 194]


def dress():
    cream = {"name": "cream", "anchor": [0.5, 0.5], "size": CREAM["size"], "position": CREAM["position"],
             "scale": CREAM["scale"],
             "comment": "the six layers stack on one point; every layer picture is drawn on the same canvas",
             "children": [{"name": slot, "position": [CREAM["size"][0] // 2, CREAM["size"][1] // 2]} for slot in SLOTS]}
    children = [sprite("zhijia_back", "5/1/zhijia_back.png", STAND), cream,
                sprite("zhijia_front", "5/1/zhijia_front.png", STAND),
                sprite("dressbg", "5/1/dressbg.png", (730, 370))]
    for category, panel in CATEGORIES:
        items = [sprite(category, f"5/1/{category}_ui{n}.png", ITEM_SPOTS[n - 1], tag=n) for n in range(1, ITEMS + 1)]
        children.append({"name": panel, "children": items})
    return document(children)


def dress_ui():
    group = [sprite("bg", "5/1/tiao.png", (512, 140), anchor=[0.5, 1])]
    for i, (category, panel) in enumerate(CATEGORIES):
        group.append(sprite(panel, f"5/1/btn_{category}.png", (342 + 170 * i, 66), tag=i + 1))
    return document([{"name": "tool", "children": [{"name": "g1", "children": group}]}])


def dress_bg():
    return document([sprite("bg", "5/1/bg.png", (512, 340))])


def main():
    for name, doc in (("dress.csb", dress()), ("dress_ui.csb", dress_ui()), ("dress_bg.csb", dress_bg())):
        OUT.layout(name, doc)


if __name__ == "__main__":
    main()
