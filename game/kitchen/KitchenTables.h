#pragma once
// Written by tools/art/make_kitchen_tables.py from assets/kitchen_tables.json, which the
// art scripts draw the pictures from: edit the tables and run `make art`, never this file.

// The fruits of the soft-serve step, in fruit-number order (the first is number 1): the
// node of the board's layout and tool of the panel, and the picture a dragged fruit shows.
struct KitchenFruit {
    const char* name;
    const char* dragPicture;
};
inline constexpr KitchenFruit kKitchenFruits[] = {
    {"caomei", "4/2/shuiguo22.png"},  // 1: strawberry
    {"li", "4/2/shuiguo18.png"},  // 2: pear
    {"mangguo", "4/2/shuiguo26.png"},  // 3: mango
    {"mihoutao", "4/2/shuiguo5.png"},  // 4: kiwi
    {"lanmei", "4/2/shuiguo9.png"},  // 5: blueberry
};
inline constexpr const char* kKitchenFruitNames[] = {"caomei", "li", "mangguo", "mihoutao", "lanmei"};
inline constexpr int kKitchenFruitCount = 5;

// The decorating step's categories (chocolate, fruit, sweets): the name of a category's
// items and of its item panel (which its button on the shelf also bears), and the items
// of each, tagged 1 to kDressUpItems.
inline constexpr const char* kDressUpCategories[] = {"qiaokeli", "shuiguo", "tangguo"};
inline constexpr const char* kDressUpPanels[] = {"dressqiaokeli", "dressshuiguo", "dresstangguo"};
inline constexpr int kDressUpItems = 4;
