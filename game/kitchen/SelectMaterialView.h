#pragma once
// The first kitchen step: drag water, milk, baking soda, sugar and two eggs from the
// panel onto their outlines on the counter.
#include "game/frame/TovoBaseView.h"
#include "game/tools/ToolView.h"

struct TovoScreen;
class SelectMaterialToolView;

class SelectMaterialView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "select.csb";
    static TovoScreen screen();
    // The places on the counter, direct children of "select.csb".
    static constexpr const char* kPlaces[] = {"shui", "niunai", "suda", "tang", "jidan1", "jidan2"};
    void onRun() override;
    // The first ingredient not on the counter yet, from the panel to its outline.
    TovoNextMove getNextMove() override;

private:
    engine::RefPtr<SelectMaterialToolView> toolView_;
};

class SelectMaterialToolView : public ToolView {
public:
    static constexpr const char* kLayout = "select_ui.csb";
    // The panel's tools in "select_ui.csb": the six ingredients and four decoys without a place.
    static constexpr const char* kDecoys[] = {"qiaokeli", "lizi", "yingtao", "caomei"};

    void onRun() override;
    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;
    void onToolClick(engine::Touch* touch) override;

    bool isStepDone() const { return stepDone_; }
    // The panel's piece of that name, in whichever group it lies.
    engine::Node* toolNamed(const std::string& name);

private:
    engine::Node* placeFor(const std::string& name);
    bool allPlacesFilled();

    bool stepDone_ = false;
};
