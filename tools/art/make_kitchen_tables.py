#!/usr/bin/env python3
"""Writes game/kitchen/KitchenTables.h: the fruits and the dress-up categories of
assets/kitchen_tables.json as C++ constants, so the game and the pictures drawn from the
same file cannot disagree. The header is committed like every generated file, and the
drift test fails when it is not what the tables give; the game reads nothing at start.

Run `make art` after changing the tables.
"""
import artlib

OUT = artlib.Output(__file__)


def strings(values):
    return "{" + ", ".join(f'"{v}"' for v in values) + "}"


def header(tables):
    fruits = tables["fruits"]
    categories = tables["categories"]
    fruit_rows = "\n".join(f'    {{"{name}", "{drag}"}},  // {number}: {english}'
                           for number, (name, english, drag) in enumerate(fruits, start=1))
    return f"""#pragma once
// Written by {OUT.name} from assets/kitchen_tables.json, which the
// art scripts draw the pictures from: edit the tables and run `make art`, never this file.

// The fruits of the soft-serve step, in fruit-number order (the first is number 1): the
// node of the board's layout and tool of the panel, and the picture a dragged fruit shows.
struct KitchenFruit {{
    const char* name;
    const char* dragPicture;
}};
inline constexpr KitchenFruit kKitchenFruits[] = {{
{fruit_rows}
}};
inline constexpr const char* kKitchenFruitNames[] = {strings(name for name, _, _ in fruits)};
inline constexpr int kKitchenFruitCount = {len(fruits)};

// The decorating step's categories ({", ".join(english for _, english, _ in categories)}): the name of a category's
// items and of its item panel (which its button on the shelf also bears), and the items
// of each, tagged 1 to kDressUpItems.
inline constexpr const char* kDressUpCategories[] = {strings(name for name, _, _ in categories)};
inline constexpr const char* kDressUpPanels[] = {strings(panel for _, _, panel in categories)};
inline constexpr int kDressUpItems = {tables["items"]};
"""


def main():
    OUT.source("game/kitchen/KitchenTables.h", header(artlib.TABLES))


if __name__ == "__main__":
    main()
