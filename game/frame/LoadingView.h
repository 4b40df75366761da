#pragma once
#include "game/frame/TovoBaseView.h"

// The full-screen picture shown while one screen is swapped for the next; it swallows
// every touch meanwhile.
class LoadingView : public TovoBaseView {
public:
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};
