#pragma once
// A view that claims every touch offered to it and counts them: put under a dialog, a
// panel or the kitchen, it shows which touches got past what lies above it.
#include "game/frame/TovoBaseView.h"

class CountingView : public TovoBaseView {
public:
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};
