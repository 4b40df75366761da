#pragma once
// The second kitchen step: flour, baking soda, sugar, two eggs, water and milk go into
// the bowl in a fixed order, then the batter is whisked and the splashes wiped off.
// Each ingredient is dragged from the panel onto its spot on the counter and tapped
// there to pour it; only the tool whose turn it is can be dragged.
#include "engine/events/EventListener.h"
#include "game/frame/TovoBaseView.h"
#include "game/kitchen/MakeBatterToolView.h"

struct TovoScreen;

class MakeBatterView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makebatter.csb";
    static TovoScreen screen();

    // The spots on the counter, direct children of "makebatter.csb"; empty at opacity 1
    // (anything up to 1), placed at 255.
    static constexpr const char* kSpots[] = {"mianfen", "suda", "tang", "jidan", "shui", "niunai", "jiaoban"};
    // The bowl's content layers, children of "wan", in the order they are drawn.
    static constexpr const char* kBowlLayers[] = {"mianfen", "suda", "tang",   "jidan1",
                                                  "jidan2",  "shui", "niunai", "mianhu"};
    // The whisk's flashes, one splash each.
    static constexpr int kSplashes = 4;

    void onRun() override;
    // Its own listener at a fixed priority, asked before the panel; not the base's.
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // A placed spot to tap, else the tool whose turn it is onto its spot.
    TovoNextMove getNextMove() override;

    MakeBatterToolView* getToolView() const { return toolView_; }
    engine::TouchListener* getBatterListener() const { return listener_.get(); }

private:
    void pour(engine::Node* spot);
    void crackEgg(engine::Node* egg);
    void whisk(engine::Node* whiskSpot);
    // A one-shot animation added to the counter layout.
    engine::RefPtr<engine::Node> addAnimation(const char* file, bool loop);
    engine::Node* bowlLayer(const std::string& name);

    MakeBatterToolView* toolView_ = nullptr;  // a child of this view
    engine::RefPtr<engine::TouchListener> listener_;
};
