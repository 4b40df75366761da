#pragma once
// The finished ice cream, put together from the numbers the kitchen steps recorded, and
// its capture as one picture for the show scene. A view derived from this one has a node
// "cream" in its layout with six slots (cone, sleeve, soft-serve and the three
// decorations); each slot holds at most one sprite and they draw in layout order.
#include "game/frame/TovoBaseView.h"
#include "game/kitchen/KitchenTables.h"

class SaveFaceView : public TovoBaseView {
public:
    // The numbers the earlier steps can record, and the pictures made for them: cone
    // shapes, paper sleeves, soft-serve flavours and fruits.
    static constexpr int kConeShapes = 4;
    static constexpr int kSleeves = 3;
    static constexpr int kFlavours = 5;
    static constexpr int kFruits = kKitchenFruitCount;

    // The ice cream's node and its slots, in drawing order.
    static constexpr const char* kCream = "cream";
    static constexpr const char* kSlots[] = {"dantong", "dantongzhi", "naiyou", "qiaokeli", "shuiguo", "tangguo"};

    // Each rebuilds one slot from the current numbers: what was there goes, and a number
    // below 1 leaves it empty.
    void addDanTong();
    void addDanTongZhi();
    void addNaiYou();
    // `celebrate`: a sparkle and a chime when a decoration is put on.
    void addTangGuo(bool celebrate);
    void addShuiGuo(bool celebrate);
    void addQiaoKeLi(bool celebrate);

    // Captures "cream" as drawn on screen into a window-sized picture kept by the game
    // state, with where it stood (the sprite's anchor) and how big it was (the content size).
    void onSaveFace();

private:
    void rebuildSlot(const char* slot, int number, const std::string& picture, bool celebrate);
};
