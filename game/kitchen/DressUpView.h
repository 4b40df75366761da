#pragma once
// The decorating step: the ice cream the child made stands on the counter, plain; a tap on
// one of three categories (chocolate, fruit, sweets) opens its item panel, and a tap on an
// item puts that decoration on, replacing the category's earlier one. Leaving the screen
// saves the decorated ice cream for the show scene.
#include "game/kitchen/KitchenTables.h"
#include "game/kitchen/SaveFaceView.h"
#include "game/tools/ToolView.h"

struct TovoScreen;
class DressUpToolView;

class DressUpView : public SaveFaceView {
public:
    static constexpr const char* kLayout = "dress.csb";
    static TovoScreen screen();
    // The item panels of "dress.csb", each opened by the panel tool of the same name, and
    // the name of their items, in the order a touch tries them.
    static constexpr const auto& kPanels = kDressUpPanels;
    static constexpr const auto& kItems = kDressUpCategories;
    static constexpr const char* kBackdrop = "dressbg";
    // Items per panel, tagged 1 to kDecorations.
    static constexpr int kDecorations = kDressUpItems;

    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Opens the item panel `name` over the backdrop and closes the others.
    void addDress(const std::string& name);
    // Until a first decoration is on: a category, then an item of the open panel. After
    // that the choice is the child's (and the HUD's next button the way on).
    TovoNextMove getNextMove() override;

    DressUpToolView* getToolView() const { return toolView_.get(); }

private:
    engine::RefPtr<DressUpToolView> toolView_;
};

// The three category buttons. Taps only: it never starts a drag.
class DressUpToolView : public ToolView {
public:
    static constexpr const char* kLayout = "dress_ui.csb";
    void onRun() override;
    void onToolClick(engine::Touch* touch) override;
};
