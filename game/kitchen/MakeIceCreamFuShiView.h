#pragma once
// The machine opened from above: salt, water and milk are poured in, in any order, from
// the panel; then a fruit plate comes up. After the fruit has been cut its slices drop
// into the machine here and a back button leads on to serving.
#include "game/frame/TovoBaseView.h"
#include "game/tools/ToolView.h"
#include "game/tools/TovoTargetOutline.h"

class MakeIceCreamView;
class MakeIceCreamFuShiToolView;

class MakeIceCreamFuShiView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makeicecream_fushi.csb";
    // The three ingredients: their pour places, their tools and their layers in "kou".
    static constexpr const char* kIngredients[] = {"yan", "shui", "niunai"};
    // How far a slice falls into the machine.
    static constexpr float kSliceDrop = 140;
    static constexpr double kSliceFirstDelay = 0.1;
    static constexpr double kSliceInterval = 0.7;

    void onRun() override;
    // Drops the slices of the fruit that was cut, one after another, then shows "back".
    void addShuiGuo();
    // An ingredient to its place, the fruit plate, or the way back to serving.
    TovoNextMove getNextMove() override;

    MakeIceCreamFuShiToolView* getToolView() const { return toolView_.get(); }
    MakeIceCreamView* getSceneView() const;

private:
    engine::RefPtr<MakeIceCreamFuShiToolView> toolView_;
};

class MakeIceCreamFuShiToolView : public ToolView {
public:
    static constexpr const char* kLayout = "makeicecream_fushi_ui.csb";
    // A pour runs this long on its place before the place goes.
    static constexpr double kPourSeconds = 2.0;
    // A place's opacity: touchable but unseen (it shows faintly while its ingredient is dragged).
    static constexpr std::uint8_t kPlaceHidden = 1;

    MakeIceCreamFuShiToolView();
    void onRun() override;
    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;
    void onToolClick(engine::Touch* touch) override;
    // Slides the fruit plate up, once all three ingredients are in.
    void addShuiGuoPian();

    // A piece of the panel's group "tool1".
    engine::Node* toolNamed(const char* name);

private:
    MakeIceCreamFuShiView* mixView() const;
    engine::Node* placeFor(const std::string& name) const;
    void pour(const std::string& name, engine::Node* place);

    TovoTargetOutline outline_;
};
