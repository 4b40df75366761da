#pragma once
// Shown over a raw or burnt wafer: one button, "again", empties the oven and brings the
// spoon back. It claims every touch.
#include "game/frame/TovoBaseView.h"

class MakeConeView;

class MakeConeFailView : public TovoBaseView {
public:
    static constexpr const char* kLayout = "makecone_fail.csb";
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};
