#pragma once
// The cutting board: a fruit from the panel is laid on it, then the knife follows two
// dashed lines, dash by dash; the fruit laid last is the one that goes into the machine.
#include <string>

#include "game/frame/TovoBaseView.h"
#include "game/kitchen/KitchenTables.h"
#include "game/tools/ToolView.h"

class MakeIceCreamView;
class MakeIceCreamShuiGuoToolView;

class MakeIceCreamShuiGuoView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makeicecream_shuiguo.csb";
    // The fruits: nodes of the board's layout and tools of the panel, tagged by fruit number.
    static constexpr const auto& kFruits = kKitchenFruitNames;
    // What each fruit node holds: the whole fruit, the two cut lines and the pieces.
    static constexpr const char* kFruitParts[] = {"icon", "xuxian1", "xuxian2", "icon1_1", "icon1_2", "icon2_2", "icon2_3"};
    // The first line shows this long after a fruit is laid; the second this long after
    // the first cut; the mix view returns this long after the second.
    static constexpr double kLineDelay = 0.5;

    void onRun() override;
    // Lays the fruit of that name on the board, whole, and starts its cutting afresh.
    void addShuiGuo(const std::string& name);
    // A fruit onto the board, then the knife along the line that shows.
    TovoNextMove getNextMove() override;

    engine::Node* getCurrentFruit() const { return currentFruit_; }
    MakeIceCreamShuiGuoToolView* getToolView() const { return toolView_.get(); }
    MakeIceCreamView* getSceneView() const;

private:
    engine::Node* currentFruit_ = nullptr;  // a node of this view's own layout
    engine::RefPtr<MakeIceCreamShuiGuoToolView> toolView_;
};

class MakeIceCreamShuiGuoToolView : public ToolView {
public:
    static constexpr const char* kLayout = "makeicecream_shuiguo_ui.csb";
    MakeIceCreamShuiGuoToolView();
    void onRun() override;
    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

    engine::Node* toolNamed(const char* name);
    // The knife's drag image is on screen.
    bool isKnifeInHand();
    // The knife cuts with its blade, the drag image's top-left corner.
    engine::Vec2 bladePoint(engine::Touch* touch);

private:
    MakeIceCreamShuiGuoView* fruitView() const;
    void cut(engine::Touch* touch);
    void finishLine(engine::Node* fruit, bool first);
};
