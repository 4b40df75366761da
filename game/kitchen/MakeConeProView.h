#pragma once
// The baking timer over the closed oven: a knob with a face slides along the bar, raw for
// three seconds, golden for three, burnt for three, and then the oven opens by itself.
#include "game/frame/TovoBaseView.h"

class MakeConeView;

class MakeConeProView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makecone_pro.csb";
    enum BakeState { BAKE_NONE = 0, BAKE_RAW = 1, BAKE_DONE = 2, BAKE_BURNT = 3 };
    static constexpr double kStateSeconds = 3.0;
    // Where the knob stands at the end of each state (layout space).
    static constexpr float kRawEndX = 425;
    static constexpr float kDoneEndX = 628;
    static constexpr float kBurntEndX = 814;

    void onRun() override;
    // Puts the face of the current state into the knob.
    void addBiaoQing();

    int getBakeState() const { return bakeState_; }

private:
    int bakeState_ = BAKE_NONE;
};
