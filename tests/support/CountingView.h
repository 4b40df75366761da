#pragma once
// A view that claims every touch offered to it and counts them: put under a dialog, a
// panel or the kitchen, it shows which touches got past what lies above it. As a panel
// (CountingPanel, a TovoUIView) it is served at the promotion panels' priority instead.
#include "game/frame/TovoBaseView.h"

template <typename View>
class CountingViewOf : public View {
public:
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

using CountingView = CountingViewOf<TovoBaseView>;
using CountingPanel = CountingViewOf<TovoUIView>;
