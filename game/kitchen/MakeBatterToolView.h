#pragma once
// The batter step's tool panel: keeps the step, lets only the tool whose turn it is be
// dragged, judges the drops on the counter and the towel's wiping.
#include <string>

#include "game/tools/ToolView.h"
#include "game/tools/TovoTargetOutline.h"

class MakeBatterView;

enum MAKEBATTER_STEP {
    MAKEBATTER_START = 1,    // the panel has just been built
    MAKEBATTER_MIANFEN = 2,  // flour
    MAKEBATTER_SUDA = 3,     // baking soda
    MAKEBATTER_TANG = 4,     // sugar
    MAKEBATTER_JIDAN = 5,    // the two eggs
    MAKEBATTER_SHUI = 6,     // water
    MAKEBATTER_NIUNAI = 7,   // milk
    MAKEBATTER_JIAOBAN = 8,  // the whisk
    MAKEBATTER_MAOJIN = 9,   // the towel, wiping the splashes
    MAKEBATTER_END = 10,
};

class MakeBatterToolView : public ToolView {
public:
    static constexpr const char* kLayout = "makebatter_ui.csb";
    // Every tool of "makebatter_ui.csb", in the panel's order.
    static constexpr const char* kTools[] = {"mianfen", "suda",   "tang",    "jidan1", "jidan2",
                                             "shui",    "niunai", "jiaoban", "maojin"};

    void onRun() override;
    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

    virtual int getCurrentStep() { return currentStep_; }
    // Activates the step's tool(s): raised, wiggling, sparkling, ringing; stops the others.
    virtual void setCurrentStep(int step);
    bool isStepDone() const { return stepDone_; }

    // Whether `tool` is a tool of `step`'s turn (both eggs at MAKEBATTER_JIDAN).
    static bool isActiveTool(const std::string& tool, int step);
    // The tool whose turn it is, still in the panel, to where it is dropped.
    TovoNextMove nextDrag();

private:
    engine::Node* counter();
    engine::Node* spot(const std::string& name);
    void dropIngredient(engine::Node* tool, engine::Touch* touch);
    void dropEgg(engine::Node* tool, engine::Touch* touch);
    void wipe(engine::Touch* touch);
    void finishStep();

    TovoTargetOutline outline_;  // the empty spot of the tool in the hand
    int currentStep_ = MAKEBATTER_START;
    bool stepDone_ = false;
};
